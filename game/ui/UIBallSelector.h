// One card of the ball shop ("UI_BallSelector" pool item): a character's icon, name and gem price
// (or the requirement that unlocks it), a buy button shown while a gem-priced character is locked
// (usable only when the gems cover the price) and a selection mark. Buying takes the gems and unlocks the character;
// selecting an unlocked ball raises onBallSelected, on which every other card hides its mark. It never saves a
// selection.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"
#include "game/progress/InGameItem.h"

#include <cstdint>
#include <string>

namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

class UIBallSelector : public engine::Component, public IResetToDefaults
{
public:
    /// Raised with the id of the ball just selected.
    static inline engine::Event<const std::string&> onBallSelected;

    /// The parts of the card (set on the pool item).
    engine::Ref<engine::ui::Image> BallIcon;
    engine::Ref<engine::ui::Text> NameText;
    engine::Ref<engine::ui::Text> PriceText;
    engine::Ref<engine::GameObject> PriceObj;      ///< the gem icon and price
    engine::Ref<engine::ui::Button> BuyButton;     ///< shown while locked (gem-priced characters)
    engine::Ref<engine::ui::Text> RequirementText; ///< shown while locked (words, score or level)
    engine::Ref<engine::GameObject> UnlockedObj;   ///< shown once unlocked
    engine::Ref<engine::GameObject> LockedObj;     ///< shown while locked (over the icon)
    engine::Ref<engine::GameObject> SelectionMark;

    /// The character shown (state).
    std::string ballID;
    /// Its gem price or required amount (state).
    int32_t price = 0;
    /// What `price` counts (state).
    InGameItem::CostType costType = InGameItem::CostType::Gems;

    /// Shows `item`: icon, name, price, lock and buy button; the mark when it is the selected one.
    void Init(const InGameItem& item, bool selected);
    /// Shows the price and buy button (or the requirement) only while locked; the button is usable
    /// only when the gems cover the price.
    void Refresh();
    /// Buys a gem-priced ball: takes the price in gems and unlocks it ("ChaChing"); else "UIError".
    void BuyBall();
    /// Selects an unlocked ball ("UIClick", onBallSelected); a locked one plays "UIError".
    void SelectBall();
    /// True when the selection mark is shown.
    bool IsMarked() const;
    /// True when the character is unlocked.
    bool IsUnlocked() const;

    void OnEnable() override;
    void OnDisable() override;
    void ResetToDefaults() override;

private:
    void SetMarked(bool marked);
    engine::Connection m_selected;
    engine::Connection m_balance;
};
