// The ball shop: the menu takes one card per catalogue character and gives them back on reset;
// the buy button follows the gem balance; buying takes the gems and unlocks, or plays the error
// sound and takes nothing; selecting an unlocked ball raises the selection and moves the mark.
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/VirtualStorage.h"
#include "game/ui/UIBallSelectMenu.h"
#include "game/ui/UICurrentBallIcon.h"
#include "game/ui/prefabs/UiPrefabs.h"
#include "tests/game/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using QAVVirtualStorage::VirtualItem;
using QAVVirtualStorage::VirtualStorage;
using testing_support::GameHarness;

namespace
{
/// Registers a gems item, so prices can be paid.
struct GemsOnly : QAVVirtualStorage::IVirtualAssets
{
    std::vector<std::shared_ptr<VirtualItem>> GetVirtualItems() override
    {
        return {std::make_shared<VirtualItem>("Gems", "Gems", "", VirtualItem::VirtualItemType::Consumable, 0, "")};
    }
};

// Sets up a shop without booting the game. The pool is filled first, then audio, player data,
// currency and catalogue follow, and the menu comes last because it builds its cards from all of
// these. A failed ASSERT in SetUp keeps the test body from running, so tests may use the pointers
// and the four cards without checking them.
class BallShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pool = GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
        // The prefabs have to be registered before Init, which fills the pool from them.
        RegisterUiPrefabs(*pool);
        bool ready = false;
        pool->Init([&] { ready = true; });
        ASSERT_TRUE(game.StepUntil([&] { return ready; }, 60));
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        audio->Init({});
        data = GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        data->Init({});
        // The item list is a member of the fixture and not a local, so it lives as long as the
        // test that uses it.
        VirtualStorage::Initialize(gems);
        catalogue = GameObject::Create("CharacterDataManager")->AddComponent<CharacterDataManager>();
        // Four characters cover the cases: one without any requirement, two with prices of 300 and
        // 500, and one that asks for 10 words and has no price.
        catalogue->CharactersXML = std::make_shared<CharacterDataManager::TextAsset>(
            CharacterDataManager::TextAsset{"ShopCharacters", R"(<?xml version="1.0"?>
<R><C id="first"/><C id="ruby"><Cost>300</Cost></C><C id="jade"><Cost>500</Cost></C>
<C id="scholar"><WordsRequired>10</WordsRequired></C></R>)"});
        ASSERT_TRUE(CharacterCatalogueSeam::LoadCharacters(*catalogue).Ok());
        // Run after the catalogue has been loaded, since the status and the character data are set
        // up for the characters it lists.
        data->InitGameItemsStatusMap();
        data->InitCharactersData();

        // The grid and BallsTransform are set inside the builder callback, and the menu has filled
        // itself by the time the size is checked below; no test has to call FillBalls for the
        // first set of cards.
        GameObject* screen = MakeWidget(canvas,
                                        [&](GameObject& go)
                                        {
                                            grid = MakeWidget(&go, {}, "Balls");
                                            menu = go.AddComponent<UIBallSelectMenu>();
                                            menu->BallsTransform = &grid->GetTransform();
                                        });
        ASSERT_TRUE(screen->ActiveSelf());
        ASSERT_EQ(menu->selectors.size(), 4u);
    }

    // Indexes follow the catalogue order: 0 first, 1 ruby, 2 jade, 3 scholar. An index out of
    // range throws instead of reading past the end.
    UIBallSelector& Card(size_t i) { return *menu->selectors.at(i); }
    /// Name and volume of the sound started last ("" when none is playing).
    std::pair<std::string, float> LastSound() const
    {
        // A source can be in the list without a clip, so both cases are ruled out before the
        // clip's name is read.
        if (audio->playingSources.empty() || !audio->playingSources.back()->GetClip())
        {
            return {"", 0.0f};
        }
        const AudioSource& s = *audio->playingSources.back();
        return {s.GetClip()->GetName(), s.GetVolume()};
    }

    // Stands ahead of canvas because members are initialised in declaration order, and MakeCanvas
    // needs the engine that the harness provides.
    GameHarness game{{.boot = false}};
    GameObject* canvas = MakeCanvas();
    GemsOnly gems;
    ObjectPool* pool = nullptr;
    AudioManager* audio = nullptr;
    GameDataManager* data = nullptr;
    CharacterDataManager* catalogue = nullptr;
    GameObject* grid = nullptr;
    UIBallSelectMenu* menu = nullptr;
};
} // namespace

TEST_F(BallShopTest, MenuTakesOneCardPerCharacterInOrderAndGivesThemBackOnReset)
{
    std::vector<std::string> ids;
    for (const auto& s : menu->selectors)
    {
        ids.push_back(s->ballID);
        // Cards come from the pool, so being moved under the grid is part of what filling has to
        // do.
        EXPECT_EQ(s->GetGameObject().GetTransform().GetParent(), &grid->GetTransform());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"first", "ruby", "jade", "scholar"}));
    EXPECT_TRUE(Card(0).IsMarked()) << "the selected character is marked";
    EXPECT_FALSE(Card(1).IsMarked());
    EXPECT_EQ(Card(1).PriceText->text, "300");
    EXPECT_FALSE(Card(0).BuyButton->GetGameObject().ActiveSelf()) << "an unlocked ball has no buy button";
    EXPECT_FALSE(Card(3).BuyButton->GetGameObject().ActiveSelf()) << "words are collected, not bought";
    EXPECT_TRUE(Card(3).RequirementText->GetGameObject().ActiveSelf());
    EXPECT_EQ(Card(3).RequirementText->text, "Collect 10 Words");

    std::vector<GameObject*> cards;
    for (const auto& s : menu->selectors)
    {
        // Raw pointers are kept because ResetToDefaults empties the selector list. The objects
        // themselves go back to the pool and can still be asked about afterwards.
        cards.push_back(&s->GetGameObject());
    }
    menu->FillBalls(); // filled again: the old cards go back first
    // Both the list and the grid's children are counted: cards left over from the first filling
    // would show up as eight.
    EXPECT_EQ(menu->selectors.size(), 4u);
    EXPECT_EQ(grid->GetChildren().size(), 4u);
    menu->ResetToDefaults();
    EXPECT_TRUE(menu->selectors.empty());
    EXPECT_TRUE(grid->GetChildren().empty());
    for (GameObject* card : cards)
    {
        EXPECT_TRUE(pool->IsInFreeSet(card));
    }
}

TEST_F(BallShopTest, BuyingNeedsTheGemsThenTakesThemAndUnlocks)
{
    UIBallSelector& ruby = Card(1);
    // One gem short of ruby's price, so the limit is tested right at its edge.
    VirtualStorage::SetItemBalance("Gems", 299, true);
    EXPECT_FALSE(ruby.BuyButton->interactable) << "299 gems do not cover 300";
    // Called directly, past the disabled button, so the refusal has to come from BuyBall itself.
    ruby.BuyBall();
    EXPECT_EQ(LastSound().first, "UIError");
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 299) << "nothing taken";
    EXPECT_FALSE(ruby.IsUnlocked());

    // 299 and 1 make exactly 300, which is enough: a balance equal to the price covers it. The
    // button changes without the menu being filled again.
    VirtualStorage::GiveItem("Gems", 1);
    EXPECT_TRUE(ruby.BuyButton->interactable) << "the card follows the balance";
    EXPECT_FALSE(Card(2).BuyButton->interactable) << "500 is still out of reach";
    ruby.BuyBall();
    EXPECT_EQ(LastSound(), (std::pair<std::string, float>{"ChaChing", 0.6f}));
    // The whole price is taken: 300 less 300 leaves 0.
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 0);
    EXPECT_TRUE(ruby.IsUnlocked());
    // The unlock has to reach the player data and not only the card, since that is where ownership
    // is kept.
    EXPECT_TRUE(data->GetPlayerCharacterDataInfo("ruby")->isUnlocked);
    EXPECT_FALSE(ruby.BuyButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ruby.UnlockedObj->ActiveSelf());

    // 1000 gems cover any price in the catalogue, so the two refusals below can't be due to the
    // balance.
    VirtualStorage::SetItemBalance("Gems", 1000, true);
    ruby.BuyBall(); // already owned: nothing is taken twice
    EXPECT_EQ(LastSound().first, "UIError");
    Card(3).BuyBall(); // a words requirement cannot be bought
    EXPECT_EQ(LastSound().first, "UIError");
    // Still the full 1000 after both attempts: neither the owned ball nor the words ball cost
    // anything.
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 1000);
    EXPECT_FALSE(Card(3).IsUnlocked());
}

TEST_F(BallShopTest, SelectingAnUnlockedBallRaisesItAndMovesTheMarkALockedOneErrs)
{
    GameObject* icon = MakeWidget(canvas, [](GameObject& go) { go.AddComponent<UICurrentBallIcon>(); });
    ASSERT_TRUE(icon->ActiveSelf());
    std::vector<std::string> raised;
    // Collects the ids in the order raised, so a refused selection shows as an empty list.
    Connection on(UIBallSelector::onBallSelected, [&](const std::string& id) { raised.push_back(id); });

    // A locked ball is refused before anything changes: no event, and the mark stays on the first
    // card.
    Card(2).SelectBall(); // locked
    EXPECT_EQ(LastSound().first, "UIError");
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(Card(0).IsMarked());
    EXPECT_FALSE(Card(2).IsMarked());

    // Unlocked through the data manager and not by buying; the card picks up the new state without
    // being refilled.
    data->SetCharacterUnlocked("jade");
    Card(2).SelectBall();
    EXPECT_EQ(LastSound().first, "UIClick");
    EXPECT_EQ(raised, (std::vector<std::string>{"jade"}));
    EXPECT_TRUE(Card(2).IsMarked());
    // Together with the check above, this proves that exactly one card is marked: the old mark is
    // removed when the new one is set.
    for (size_t i : {0u, 1u, 3u})
    {
        EXPECT_FALSE(Card(i).IsMarked()) << i;
    }

    // Tapping the card itself selects it too.
    Card(0).GetGameObject().GetComponent<ui::Button>()->onClick.Raise();
    // The list still holds jade from the earlier selection, so only its last entry is looked at.
    EXPECT_EQ(raised.back(), "first");
    EXPECT_TRUE(Card(0).IsMarked());
    EXPECT_FALSE(Card(2).IsMarked());
}
