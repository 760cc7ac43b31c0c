/*
 * Shows one character as a shop card and handles buying and selecting it. Init copies the
 * character's data into the card, and Refresh derives from it which parts are visible, asking the
 * managers afresh each time for the unlock state and the gem balance. While enabled, a card
 * listens to two shared events: a selection elsewhere removes its mark, and a balance change
 * refreshes it. Cards are pooled, so Init must overwrite what an earlier character left, and an
 * empty ballID means the card shows nobody.
 */
#include "game/ui/UIBallSelector.h"

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/VirtualItem.h"
#include "game/ui/SpritesManager.h"

#include <cstdint>

using namespace engine;
using QAVVirtualStorage::CurrencyManager;

namespace
{
/// A bright colour that stays the same for the same id.
Color BallColorFor(const std::string& id)
{
    // This is the 32-bit FNV-1a hash, which relies on unsigned wrap-around. Reading the bytes as
    // unsigned char keeps non-ASCII ids independent of the platform's char sign.
    uint32_t hash = 2166136261u;
    for (unsigned char c : id)
    {
        hash = (hash ^ c) * 16777619u;
    }
    // The remainder picks a hue in whole degrees: a hash of 725 leaves 5, giving 5 / 360, about
    // 0.014. Saturation and value are fixed, so only the hue differs between ids.
    return HSVToRGB(static_cast<float>(hash % 360u) / 360.0f, 0.65f, 0.95f);
}
} // namespace

void UIBallSelector::Init(const InGameItem& item, bool selected)
{
    ballID = item._ID;
    price = item._Cost;
    costType = item._CostType;
    if (NameText)
    {
        NameText->text = item._ID;
    }
    if (PriceText)
    {
        PriceText->text = std::to_string(price);
    }
    if (RequirementText)
    {
        switch (costType)
        {
        case InGameItem::CostType::Words: RequirementText->text = "Collect " + std::to_string(price) + " Words"; break;
        case InGameItem::CostType::Score: RequirementText->text = "Score " + std::to_string(price); break;
        case InGameItem::CostType::Level: RequirementText->text = "Level " + std::to_string(price); break;
        // The text is emptied so that a reused card does not keep the previous character's
        // requirement.
        case InGameItem::CostType::Gems: RequirementText->text.clear(); break;
        }
    }
    if (BallIcon)
    {
        SpritesManager::SpriteRef sprite = SpritesManager::Instance()->GetUIIconFor(item._ID);
        // The name must match the id exactly, so a sprite with any other name is passed over in
        // favour of the coloured ball.
        if (sprite && sprite->name == item._ID && sprite->texture)
        {
            SpritesManager::Apply(*BallIcon, sprite);
            // White removes the tint that an earlier character without a picture may have left.
            BallIcon->color = Color::White();
        }
        else // no picture of its own: a ball in the character's colour
        {
            BallIcon->texture = nullptr;
            BallIcon->color = BallColorFor(item._ID);
        }
    }
    // A locked character never gets the mark, even if it is the stored selection.
    SetMarked(selected && IsUnlocked());
    Refresh();
}

bool UIBallSelector::IsUnlocked() const
{
    // A card that has been reset has no id and counts as locked, without a lookup.
    return !ballID.empty() && CharacterDataManager::Instance()->IsCharacterUnlocked(ballID);
}

bool UIBallSelector::IsMarked() const { return SelectionMark && SelectionMark->ActiveSelf(); }

void UIBallSelector::SetMarked(bool marked)
{
    if (SelectionMark)
    {
        SelectionMark->SetActive(marked);
    }
}

// Recomputes every part, so it can be called at any time after Init. A locked card priced at 50
// with 30 gems held shows its price and a disabled buy button; once unlocked, the price, button
// and requirement are all hidden.
void UIBallSelector::Refresh()
{
    const bool unlocked = IsUnlocked();
    const bool forGems = costType == InGameItem::CostType::Gems;
    if (BuyButton)
    {
        BuyButton->GetGameObject().SetActive(!unlocked && forGems);
        BuyButton->interactable = CurrencyManager::CanPay(CurrencyType::Gems, price);
    }
    if (PriceObj)
    {
        PriceObj->SetActive(!unlocked && forGems);
    }
    if (RequirementText)
    {
        RequirementText->GetGameObject().SetActive(!unlocked && !forGems);
    }
    if (UnlockedObj)
    {
        UnlockedObj->SetActive(unlocked);
    }
    if (LockedObj)
    {
        LockedObj->SetActive(!unlocked);
    }
}

void UIBallSelector::BuyBall()
{
    // Gems are taken only when the save data holds the character's record, so a purchase can
    // never take the price without unlocking; words, score and level are reached, not bought.
    const bool canUnlock = !ballID.empty() && costType == InGameItem::CostType::Gems && !IsUnlocked() &&
                           GameDataManager::Instance()->GetPlayerCharacterDataInfo(ballID);
    // The balance is tested before paying because the result of the payment call below is not
    // looked at.
    if (!canUnlock || !CurrencyManager::CanPay(CurrencyType::Gems, price))
    {
        AudioManager::Instance()->PlayAudioClip("UIError");
        return;
    }
    CurrencyManager::ConsumeVirtualCurrency(CurrencyType::Gems, price);
    CharacterDataManager::Instance()->SetItemUnlocked(ballID);
    AudioManager::Instance()->PlayAudioClip("ChaChing", 0.6f);
    // A balance event raised during the payment would refresh the card while it is still locked,
    // so it is refreshed again after the unlock.
    Refresh();
}

void UIBallSelector::SelectBall()
{
    if (!IsUnlocked())
    {
        AudioManager::Instance()->PlayAudioClip("UIError");
        return;
    }
    AudioManager::Instance()->PlayAudioClip("UIClick");
    // The card marks itself because its own handler ignores its own id; the event only clears the
    // others.
    SetMarked(true);
    const std::string id = ballID; // a handler may reset this card
    onBallSelected.Raise(id);
}

void UIBallSelector::OnEnable()
{
    Ref<UIBallSelector> self(this);
    // The event is static, so it reaches every enabled card, and the connection lasts until
    // OnDisable.
    m_selected = Connection(onBallSelected,
                            [self](const std::string& id)
                            {
                                if (self && id != self->ballID)
                                {
                                    self->SetMarked(false);
                                }
                            });
    // The handler does not check which item changed; any balance update refreshes a card that has
    // an id.
    m_balance = Connection(QAVVirtualStorage::VirtualItem::onItemBalanceUpdated,
                           [self](QAVVirtualStorage::VirtualItem&, int64_t, int64_t)
                           {
                               if (self && !self->ballID.empty())
                               {
                                   self->Refresh();
                               }
                           });
}

void UIBallSelector::OnDisable()
{
    // Dropping both connections keeps cards waiting in the pool from reacting to the shop.
    m_selected.Reset();
    m_balance.Reset();
}

void UIBallSelector::ResetToDefaults()
{
    // Clearing the id also makes the balance handler skip this card. Texts and icon stay as they
    // are until the next Init.
    ballID.clear();
    price = 0;
    costType = InGameItem::CostType::Gems;
    SetMarked(false);
}
