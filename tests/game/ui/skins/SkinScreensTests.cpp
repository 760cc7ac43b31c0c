// The skin screens on the booted game with the shipped catalogue loaded (the game itself never
// loads it): the grid's tabs, cells, prices, bonuses and requirement fills; selecting and buying
// with gems (refused without them, nothing lost); the browser's ends; the skin counter's count,
// badge and cycling; the unlock announcement; and how the screens look with an empty catalogue.
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/VirtualStorage.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIInfoNotification.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/UISystem.h"
#include "game/ui/shell/UICheatMenu.h"
#include "game/ui/skins/SkinCatalogue.h"
#include "game/ui/skins/UICharacterCycler.h"
#include "game/ui/skins/UICharacterSelector.h"
#include "game/ui/skins/UIInGameItem.h"
#include "game/ui/skins/UIInGameItemsLoader.h"
#include "game/ui/skins/UIItemSuggestMenu.h"
#include "game/ui/skins/UISuggestedItem.h"
#include "game/ui/skins/UITab.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using QAVVirtualStorage::VirtualItem;
using QAVVirtualStorage::VirtualStorage;
using testing_support::GameHarness;

namespace
{
/// A storage in which gems are the registered item (the game's own registers only cash).
struct GemsOnly : QAVVirtualStorage::IVirtualAssets
{
    // Gives the storage a single consumable called "Gems". GiveGems and the balance checks use the
    // same name, so change them together.
    std::vector<std::shared_ptr<VirtualItem>> GetVirtualItems() override
    {
        return {std::make_shared<VirtualItem>("Gems", "Gems", "", VirtualItem::VirtualItemType::Consumable, 0, "")};
    }
};

// The order counts too: whole lists are compared against it, the browser's ends are its first and
// last names, and the cycler's index 4 for Ace is a position in it.
const std::vector<std::string> kShippedCharacters{"Stickman", "Sunny", "Bolt", "Bookworm", "Ace", "Veteran", "Royal"};

bool Shown(const Ref<GameObject>& go) { return go && go->ActiveInHierarchy(); }
// An image can be switched off by its component while its object stays active, so this overload
// asks for both.
bool Shown(const Ref<ui::Image>& image)
{
    return image && image->IsEnabled() && image->GetGameObject().ActiveInHierarchy();
}

// Boots the game to the main level for each test. A test that needs skins calls LoadCatalogue
// first and then opens a screen with Open or Grid; the tests of the empty catalogue and of the
// debug entry leave that step out. Cells, tabs and browser fields are then read directly, while
// progress is set through the game's singletons.
class SkinScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.BootToMainLevel());
        // The tests build on this start: with characters already present, neither the empty
        // screens nor the debug entry's loading would prove anything.
        ASSERT_EQ(CharacterDataManager::Instance()->GetTotalCharactersCount(), 0) << "the game loads no catalogue";
    }
    void LoadCatalogue()
    {
        const Status loaded = SkinCatalogue::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
        ASSERT_EQ(CharacterDataManager::Instance()->GetAllCharacterIDS(), kShippedCharacters);
    }
    /// Opens `name` (running its IInitialize step) and waits until its animator has opened it.
    GameObject& Open(const char* name)
    {
        GameObject* screen = UIScreenOpener::Open(name);
        EXPECT_NE(screen, nullptr) << name;
        if (auto* init = screen->GetComponent<IInitialize>())
        {
            init->Initialize();
        }
        auto* anim = screen->GetComponent<UIAnimator>();
        // Up to 120 frames are allowed, about 2 s at 60 a second, so that a test acts on a screen
        // which has finished opening.
        EXPECT_TRUE(game.StepUntil([anim] { return anim->IsOpen(); }, 120)) << name;
        return *screen;
    }
    // Each call goes through Open again, so a test that wants to stay with the same grid keeps the
    // reference.
    UIInGameItemsLoader& Grid() { return *Open("UI_CharacterSelector").GetComponent<UIInGameItemsLoader>(); }
    static UIInGameItem& Cell(UIInGameItemsLoader& grid, const std::string& id)
    {
        for (const Ref<UIInGameItem>& cell : grid.itemsList)
        {
            if (cell && cell->item && cell->item->_ID == id)
            {
                return *cell;
            }
        }
        // A reference has to be returned, so after recording the failure the first cell stands in;
        // the list must hold at least one cell.
        ADD_FAILURE() << "no cell for " << id;
        return *grid.itemsList.front();
    }
    static std::vector<std::string> Ids(const UIInGameItemsLoader& grid)
    {
        std::vector<std::string> ids;
        for (const Ref<UIInGameItem>& cell : grid.itemsList)
        {
            // The "?" keeps an empty cell's place, so a comparison fails at the right position
            // rather than on a shorter list.
            ids.push_back(cell && cell->item ? cell->item->_ID : "?");
        }
        return ids;
    }
    // The title doubles as the object's name in the hierarchy: "GLOVES" is looked up as
    // "Container/GLOVES".
    static UITab& TabOf(GameObject& screen, const char* title)
    {
        return *screen.GetTransform().Find(std::string("Container/") + title)->GetGameObject().GetComponent<UITab>();
    }
    /// The notifications asked for and not yet finished (the one on screen first).
    static std::vector<std::string> Notifications()
    {
        std::vector<std::string> texts;
        for (auto& ref : ObjectPool::Instance()->poolItemReferences)
        {
            auto* n = ref ? ref->GetComponent<UIInfoNotification>() : nullptr;
            if (n && ref->ActiveSelf() && !ObjectPool::Instance()->IsInFreeSet(ref.Get()) && n->infoText)
            {
                texts.push_back(n->infoText->text);
            }
        }
        return texts;
    }
    static void GiveGems(int64_t gems)
    {
        // Static, because the storage may go on using the object after this function has returned.
        static GemsOnly assets;
        VirtualStorage::Initialize(assets);
        // This sets the balance and does not add to it: after GiveGems(299), GiveGems(300) leaves
        // 300, not 599.
        VirtualStorage::SetItemBalance("Gems", gems, true);
    }
    static std::string Chosen() { return GameDataManager::Instance()->GetCurrentSelectedCharacter(); }
    static bool Unlocked(const std::string& id) { return CharacterDataManager::Instance()->IsCharacterUnlocked(id); }

    GameHarness game;
};
} // namespace

// Runs on the game as booted, with nothing loaded. Stepping and cycling are called on empty lists,
// and the ids must stay empty rather than point at something that is not there.
TEST_F(SkinScreensTest, EmptyCatalogueGivesAnEmptyGridAZeroCounterAndABrowserWithoutButtons)
{
    UIInGameItemsLoader& grid = Grid();
    EXPECT_TRUE(grid.itemsList.empty());

    GameObject& browserObj = Open("UI_SkinBrowser");
    auto* browser = browserObj.GetComponent<UICharacterSelector>();
    EXPECT_FALSE(Shown(browser->UIPrevButton));
    EXPECT_FALSE(Shown(browser->UINextButton));
    EXPECT_FALSE(Shown(browser->CostObj));
    EXPECT_FALSE(browser->PreviewImage->GetGameObject().ActiveInHierarchy()) << "no character, no picture";
    browser->LoadNextCharacter(); // nothing to step to
    EXPECT_EQ(browser->currCharacter, "");
    auto* cycler = browserObj.GetComponentInChildren<UICharacterCycler>();
    ASSERT_NE(cycler, nullptr);
    EXPECT_EQ(cycler->UnlockCounter->text, "0/0");
    EXPECT_FALSE(cycler->CurrSelectedIcon->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Shown(cycler->NewItemIndicator));
    cycler->CycleThrough();
    EXPECT_EQ(cycler->currId, "");
}

TEST_F(SkinScreensTest, GridShowsEveryCharacterWithItsPriceRequirementAndBonus)
{
    LoadCatalogue();
    UIInGameItemsLoader& grid = Grid();
    EXPECT_EQ(Ids(grid), kShippedCharacters);
    // The child count also catches cell objects left under the parent that the list no longer
    // holds.
    EXPECT_EQ(static_cast<size_t>(grid.ContentParent->GetChildCount()), kShippedCharacters.size());

    UIInGameItem& first = Cell(grid, "Stickman");
    EXPECT_EQ(Chosen(), "Stickman") << "the first character is chosen";
    EXPECT_TRUE(Shown(first.UnlockedObj));
    EXPECT_FALSE(Shown(first.GemsCostObj));
    EXPECT_FALSE(Shown(first.WordsCostObj));
    EXPECT_TRUE(Shown(first.Selector));
    EXPECT_EQ(first.UnlockedTickMark->color, (Color{0, 1, 0, 1}));

    struct Case
    {
        const char* id;
        bool gems;         ///< the gem price shows (else the requirement)
        const char* price; ///< gem price or requirement text
        float fill;        ///< the requirement's bar (a fresh save: no words, no score, level 1)
        bool bonus;        ///< the bonus group shows
        const char* text;  ///< its text
    };
    // clang-format off
    const Case cases[] = {
        {"Sunny",    true,  "300",              0.0f,  false, ""},
        {"Bolt",     true,  "600",              0.0f,  true,  "+5%"},  // characters at start
        {"Bookworm", false, "Collect 20 Words", 0.0f,  false, ""},     // earnings: nothing to show
        {"Ace",      false, "Score 2000",       0.0f,  true,  "+10%"}, // rocket capacity
        {"Veteran",  false, "Level 25",         0.04f, true,  "+10%"},
        {"Royal",    true,  "1500",             0.0f,  false, ""},     // earnings again
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // The checks below are shared by six characters; the trace adds the id to a failure
        // message.
        SCOPED_TRACE(c.id);
        UIInGameItem& cell = Cell(grid, c.id);
        EXPECT_FALSE(Shown(cell.UnlockedObj));
        EXPECT_FALSE(Shown(cell.Selector));
        EXPECT_EQ(cell.UnlockedTickMark->color, (Color{0.5f, 0.5f, 0.5f, 1}));
        EXPECT_EQ(Shown(cell.GemsCostObj), c.gems);
        EXPECT_EQ(Shown(cell.WordsCostObj), !c.gems);
        EXPECT_EQ(c.gems ? cell.GemsCostText->text : cell.WordsCostText->text, c.price);
        if (!c.gems)
        {
            // The bar is progress over requirement: Veteran at level 1 of 25 gives 1 / 25 = 0.04,
            // Bookworm with no words 0 / 20 = 0.
            EXPECT_FLOAT_EQ(cell.WordCostFiller->fillAmount, c.fill);
        }
        EXPECT_EQ(Shown(cell.SpecialAttrObj), c.bonus);
        if (c.bonus)
        {
            EXPECT_EQ(cell.SpecialAttrText->text, c.text);
        }
        EXPECT_FALSE(Shown(cell.NewItemIndicator));
    }

    // A cell given back and handed another item keeps nothing of the one before.
    UIInGameItem& reused = Cell(grid, "Bolt");
    // Init runs on a cell still showing Bolt's 600 gems and +5%. Bookworm has neither, so whatever
    // Init failed to clear would show through.
    reused.Init(CharacterDataManager::Instance()->GetCharacterData("Bookworm"));
    EXPECT_FALSE(Shown(reused.SpecialAttrObj)) << "Bolt's bonus is not shown for Bookworm's";
    EXPECT_EQ(reused.SpecialAttrText->text, "");
    EXPECT_FALSE(reused.SpecialAttrIcon->IsEnabled());
    EXPECT_FALSE(Shown(reused.GemsCostObj));
    EXPECT_EQ(reused.WordsCostText->text, "Collect 20 Words");
}

// Checks a static function on plain numbers, so no game is booted. The expected values fit rows of
// three with 1 as the top: index 7 of 12 is in row 7 / 3 = 2, the divisor is 12 / 3 + 1 = 5, and 1
// - 2 / 5 = 0.6; index 6 of 7 gives 1 - 2 / 3. With nothing chosen (-1) or an empty list the
// position stays at the top.
TEST(SkinGridScroll, ScrollPositionShowsTheChosenCharactersRow)
{
    // clang-format off
    const struct { int index, total; float position; } cases[] = {
        {7, 12, 0.6f}, {-1, 7, 1.0f}, {0, 0, 1.0f}, {0, 7, 1.0f}, {6, 7, 1.0f - 2.0f / 3.0f}, {2, 3, 1.0f},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(UIInGameItemsLoader::ScrollPositionFor(c.index, c.total), c.position)
            << c.index << " of " << c.total;
    }
}

TEST_F(SkinScreensTest, TabsSwitchTheListAndTheirLookAndShowTheNewBadge)
{
    LoadCatalogue();
    // Marked before the screen opens, so the badges on the tab and on the cell have to come from
    // the stored status.
    GameDataManager::Instance()->SetGameItemStatus("Ace", NewItemStatus::New);
    GameObject& screen = Open("UI_CharacterSelector");
    auto& grid = *screen.GetComponent<UIInGameItemsLoader>();
    UITab& characters = TabOf(screen, "CHARACTERS");
    UITab& gloves = TabOf(screen, "GLOVES");
    EXPECT_TRUE(characters.IsShownEnabled());
    EXPECT_EQ(characters.baseImage->color, characters.enabledColor);
    EXPECT_EQ(gloves.baseImage->color, gloves.disabledColor);
    EXPECT_TRUE(Shown(characters.NewIndicator)) << "Ace waits to be looked at";
    EXPECT_FALSE(Shown(gloves.NewIndicator));
    EXPECT_TRUE(Shown(Cell(grid, "Ace").NewItemIndicator));

    // No frame is stepped before the checks, so this one call has to change both tabs' colours,
    // the grid's item type and its cells.
    gloves.Select();
    const auto& sources = AudioManager::Instance()->playingSources;
    ASSERT_FALSE(sources.empty());
    ASSERT_NE(sources.back()->GetClip(), nullptr);
    EXPECT_EQ(sources.back()->GetClip()->GetName(), "UIClick") << "the tab shown enabled clicks";
    EXPECT_TRUE(gloves.IsShownEnabled());
    EXPECT_EQ(gloves.baseImage->color, gloves.enabledColor);
    EXPECT_EQ(characters.baseImage->color, characters.disabledColor);
    EXPECT_EQ(grid.itemsType, InGameItem::ItemType::Glove);
    EXPECT_TRUE(grid.itemsList.empty()) << "the glove tab lists nothing";
    EXPECT_EQ(grid.ContentParent->GetChildCount(), 0) << "the character cells went back to the pool";

    characters.Select();
    EXPECT_EQ(Ids(grid), kShippedCharacters);
    // The list was emptied and filled again by the two switches, so the cell is looked up by id
    // rather than kept from before. Ace is locked, yet a look is enough to mark it Checked.
    Cell(grid, "Ace").Select(); // looked at: the badges go
    EXPECT_EQ(GameDataManager::Instance()->GetGameItemStatus("Ace"), NewItemStatus::Checked);
    EXPECT_FALSE(Shown(characters.NewIndicator));
    EXPECT_FALSE(Shown(Cell(grid, "Ace").NewItemIndicator));
}

TEST_F(SkinScreensTest, RequirementFillsAndUnlocksOnceReached)
{
    LoadCatalogue();
    UIInGameItemsLoader& grid = Grid();
    UIInGameItem& bookworm = Cell(grid, "Bookworm"); // 20 words
    UIInGameItem& ace = Cell(grid, "Ace");           // a score of 2000
    // The statistics change behind the open grid. A cell catches up in Refresh, which both updates
    // the bar and unlocks the item once its requirement is met.
    GameStatistics::Instance()->SetGameStat(GameStatistics::WORDS_COLLECTED, 10);
    GameStatistics::Instance()->SetGameStat(GameStatistics::HIGHSCORE, 2500);
    bookworm.Refresh();
    // 10 of the 20 words fill half the bar.
    EXPECT_FLOAT_EQ(bookworm.WordCostFiller->fillAmount, 0.5f);
    EXPECT_FALSE(Unlocked("Bookworm"));
    EXPECT_TRUE(Shown(bookworm.WordsCostObj));
    ace.Refresh();
    EXPECT_TRUE(Unlocked("Ace")) << "a score past the requirement unlocks";
    EXPECT_FALSE(Shown(ace.WordsCostObj));
    EXPECT_TRUE(Shown(ace.UnlockedObj));

    // Exactly 20 of 20: reaching the requirement is enough, it need not be passed.
    GameStatistics::Instance()->SetGameStat(GameStatistics::WORDS_COLLECTED, 20);
    EXPECT_FALSE(Unlocked("Bookworm")) << "not before the cell refreshes";
    bookworm.Refresh();
    EXPECT_TRUE(Unlocked("Bookworm"));
    EXPECT_TRUE(GameDataManager::Instance()->GetPlayerCharacterDataInfo("Bookworm")->isUnlocked) << "stored";
    EXPECT_EQ(Chosen(), "Stickman") << "unlocking chooses nothing";
}

TEST_F(SkinScreensTest, SelectingALockedCellOnlyLooksAndAnOwnedOneIsChosen)
{
    LoadCatalogue();
    UIInGameItemsLoader& grid = Grid();
    std::vector<std::pair<std::string, bool>> seen;
    // The second argument tells a look from a choice: true for a locked item that is just viewed,
    // false when the item becomes the chosen one.
    Connection watch(UIInGameItem::onItemSelected,
                     [&](const InGameItem& item, bool temporary) { seen.emplace_back(item._ID, temporary); });

    Cell(grid, "Sunny").Select();
    EXPECT_EQ(Chosen(), "Stickman");
    EXPECT_TRUE(Shown(Cell(grid, "Sunny").Selector)) << "the looked-at cell is marked";
    EXPECT_FALSE(Shown(Cell(grid, "Stickman").Selector));

    // The data changes without a refresh of the cell, so Select has to go by the ownership at the
    // time of the call.
    GameDataManager::Instance()->SetCharacterUnlocked("Sunny");
    Cell(grid, "Sunny").Select();
    EXPECT_EQ(Chosen(), "Sunny");
    EXPECT_EQ(Cell(grid, "Sunny").UnlockedTickMark->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(Cell(grid, "Stickman").UnlockedTickMark->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // The whole list is compared, so an extra event from either Select would fail as well.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Sunny", true}, {"Sunny", false}}));

    // Opened again, the grid scrolls to the chosen one's row and marks it.
    UIInGameItemsLoader& again = Grid();
    EXPECT_TRUE(Shown(Cell(again, "Sunny").Selector));
    EXPECT_FALSE(Shown(Cell(again, "Stickman").Selector));
}

TEST_F(SkinScreensTest, BuyingTakesGemsOnlyWhenThereAreEnough)
{
    LoadCatalogue();
    UIInGameItemsLoader& grid = Grid();
    UIInGameItem& sunny = Cell(grid, "Sunny"); // 300 gems

    // The game's storage has no gems: the purchase is refused and nothing changes.
    sunny.Buy();
    EXPECT_FALSE(Unlocked("Sunny"));
    EXPECT_EQ(Chosen(), "Stickman");
    EXPECT_TRUE(Shown(sunny.GemsCostObj));
    game.Step();
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"NOT ENOUGH GEMS!"}));

    // One gem short of Sunny's 300, to pin the edge between refused and sold.
    GiveGems(299);
    sunny.Buy();
    EXPECT_FALSE(Unlocked("Sunny"));
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 299) << "nothing lost";

    // Exactly the price is enough, and it leaves 0.
    GiveGems(300);
    sunny.Buy();
    EXPECT_TRUE(Unlocked("Sunny"));
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 0);
    EXPECT_EQ(Chosen(), "Sunny") << "bought and chosen";
    EXPECT_FALSE(Shown(sunny.GemsCostObj));
    EXPECT_TRUE(Shown(sunny.UnlockedObj));
    sunny.Buy(); // owned: nothing more to pay
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 0);

    // With 5000 gems a refusal cannot come from the balance, so what is tested is that Ace has no
    // gem price to pay.
    GiveGems(5000);
    Cell(grid, "Ace").Buy(); // a requirement item is not sold
    EXPECT_FALSE(Unlocked("Ace")) << "the score unlocks it, not gems";
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 5000);
}

TEST_F(SkinScreensTest, BrowserStepsToTheEndsWithoutWrappingAndUnlocksWithGems)
{
    LoadCatalogue();
    GameObject& screen = Open("UI_SkinBrowser");
    auto& browser = *screen.GetComponent<UICharacterSelector>();
    // The browser opens on the chosen character. As the first in the list it has a next button but
    // no previous one, and being owned it shows no price.
    EXPECT_EQ(browser.currCharacter, "Stickman");
    EXPECT_FALSE(Shown(browser.UIPrevButton));
    EXPECT_TRUE(Shown(browser.UINextButton));
    EXPECT_FALSE(Shown(browser.CostObj));

    browser.LoadPrevCharacter(); // at the start: nothing
    EXPECT_EQ(browser.currCharacter, "Stickman");
    browser.LoadNextCharacter();
    EXPECT_EQ(browser.currCharacter, "Sunny");
    EXPECT_TRUE(Shown(browser.UIPrevButton));
    EXPECT_TRUE(Shown(browser.UINextButton));
    EXPECT_TRUE(Shown(browser.CostObj));
    EXPECT_EQ(browser.CostText->text, "300");
    EXPECT_EQ(browser.NameText->text, "Sunny");
    EXPECT_EQ(Chosen(), "Stickman") << "a locked character is only shown";
    // From Sunny at index 1, five steps reach Royal at index 6; the other five must do nothing.
    for (int i = 0; i < 10; ++i)
    {
        browser.LoadNextCharacter();
    }
    EXPECT_EQ(browser.currCharacter, "Royal") << "no wrap past the end";
    EXPECT_TRUE(Shown(browser.UIPrevButton));
    EXPECT_FALSE(Shown(browser.UINextButton));
    EXPECT_EQ(browser.CostText->text, "1500");

    browser.UnlockCharacter(); // no gems
    EXPECT_FALSE(Unlocked("Royal"));
    EXPECT_TRUE(Shown(browser.CostObj));
    game.Step();
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"NOT ENOUGH GEMS!"}));

    // Royal costs 1500, so 100 is left over, which tells a charge of the price from a balance that
    // is simply emptied.
    GiveGems(1600);
    browser.UnlockCharacter();
    EXPECT_TRUE(Unlocked("Royal"));
    EXPECT_EQ(Chosen(), "Royal");
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 100);
    EXPECT_FALSE(Shown(browser.CostObj));
    browser.UnlockCharacter(); // owned: nothing more to pay
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 100);

    // Six steps lead back to Stickman and the other four must do nothing. Stepping onto an owned
    // character also chooses it, so the choice moves from Royal to Stickman without a separate
    // call.
    for (int i = 0; i < 10; ++i)
    {
        browser.LoadPrevCharacter();
    }
    EXPECT_EQ(browser.currCharacter, "Stickman") << "no wrap past the start";
    EXPECT_EQ(Chosen(), "Stickman") << "an unlocked character shown is chosen";

    // The second call comes before the first has finished closing and must not disturb it: the
    // screen still has to go, with the main menu open afterwards.
    browser.CloseMenu();
    browser.CloseMenu();
    ASSERT_TRUE(game.StepUntil([] { return UIScreenOpener::FindOpen("UI_SkinBrowser") == nullptr; }, 120));
    EXPECT_NE(UIScreenOpener::FindOpen("UI_MainMenu"), nullptr);
}

TEST_F(SkinScreensTest, CounterCountsUnlockedSkinsShowsTheBadgeAndCyclesToTheNewOneFirst)
{
    LoadCatalogue();
    // Unlocked before the screen opens, so together with Stickman the counter starts at 2 of 7.
    GameDataManager::Instance()->SetCharacterUnlocked("Sunny");
    GameObject& screen = Open("UI_SkinBrowser");
    auto& cycler = *screen.GetComponentInChildren<UICharacterCycler>();
    EXPECT_EQ(cycler.UnlockCounter->text, "2/7");
    EXPECT_EQ(cycler.currId, "Stickman");
    EXPECT_EQ(cycler.currIndex, 0);
    EXPECT_FALSE(Shown(cycler.NewItemIndicator));

    cycler.CycleThrough();
    EXPECT_EQ(cycler.currId, "Sunny");
    cycler.CycleThrough(); // Bolt is locked: back to the first
    EXPECT_EQ(cycler.currIndex, 0);
    EXPECT_EQ(cycler.currId, "Stickman");
    EXPECT_EQ(Chosen(), "Stickman") << "cycling chooses nothing";

    // The badge pass finds Ace's score reached: unlocked, New, and the counter refreshes itself.
    GameStatistics::Instance()->SetGameStat(GameStatistics::HIGHSCORE, 2000);
    // Exactly 2000 meets Ace's requirement. No frame is stepped before the counter is read, so it
    // has to update within this call.
    CharacterDataManager::Instance()->CheckForNewItemStatus();
    EXPECT_EQ(cycler.UnlockCounter->text, "3/7");
    EXPECT_TRUE(Shown(cycler.NewItemIndicator));
    cycler.CycleThrough();
    // From Stickman the plain next one would be Sunny at index 1; the New mark takes precedence
    // and the cycler jumps to index 4.
    EXPECT_EQ(cycler.currId, "Ace") << "the waiting new one first";
    EXPECT_EQ(cycler.currIndex, 4);
}

TEST_F(SkinScreensTest, AnnouncementListsTheItemsClosesOnceAndItsShowMeOpensTheGridInTheSkinScene)
{
    LoadCatalogue();
    GameObject* menuObj = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_ItemSuggestMenu");
    ASSERT_NE(menuObj, nullptr);
    auto& menu = *menuObj->GetComponent<UIItemSuggestMenu>();
    CharacterDataManager* catalogue = CharacterDataManager::Instance();
    menu.Init({catalogue->GetCharacterData("Sunny"), catalogue->GetCharacterData("Bolt"),
               catalogue->GetCharacterData("Ace")});
    EXPECT_EQ(menu.headerText->text, "Unlocked! (3)");
    ASSERT_EQ(menu.iconsList.size(), 3u);
    EXPECT_EQ(menu.iconsList[1]->ItemIDTemp->text, "Bolt");
    EXPECT_EQ(menu.iconsList[1]->GetGameObject().GetTransform().GetParent(), menu.content.Get());
    // 70 frames are about 1.17 s at 60 a second, just past the end of the scroll, so the position
    // has settled at 0.
    game.Step(70); // the icons scroll across in a second of game time
    EXPECT_NEAR(menu.scroller->GetHorizontalNormalizedPosition(), 0.0f, 1e-4f);

    std::vector<GameObject*> icons;
    // The pointers are saved first, because closing empties iconsList and the free-set check below
    // still needs the objects.
    for (auto& icon : menu.iconsList)
    {
        icons.push_back(&icon->GetGameObject());
    }
    // Equipping is what closes the menu here: no close call is made, and the wait below expects it
    // back in the pool within 120 frames.
    menu.iconsList[0]->EquipItem();
    menu.iconsList[0]->EquipItem(); // the callback runs once
    ASSERT_TRUE(game.StepUntil([&] { return ObjectPool::Instance()->IsInFreeSet(menuObj); }, 120));
    EXPECT_TRUE(menu.iconsList.empty());
    for (GameObject* icon : icons)
    {
        EXPECT_TRUE(ObjectPool::Instance()->IsInFreeSet(icon)) << "the icons went back with it";
    }

    menuObj = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_ItemSuggestMenu");
    menuObj->GetComponent<UIItemSuggestMenu>()->Init({catalogue->GetCharacterData("Sunny")});
    menuObj->GetComponent<UIItemSuggestMenu>()->ShowMeClick();
    ASSERT_TRUE(game.StepUntil(
        []
        {
            // The screen alone would not show that the scene has changed, so the wait of up to 600
            // frames, about 10 s, asks for both together.
            return SceneManager::GetActiveScene().GetName() == "SkinSelector" &&
                   UIScreenOpener::FindOpen("UI_CharacterSelector");
        },
        600));
    // Found rather than opened: the test has to see the grid that ShowMeClick brought up, not one
    // of its own.
    UIInGameItemsLoader& grid = *UIScreenOpener::FindOpen("UI_CharacterSelector")->GetComponent<UIInGameItemsLoader>();
    EXPECT_EQ(Ids(grid), kShippedCharacters);

    grid.CloseMenu(); // back to play
    // Goes back to the main level through another scene change, so the count below shows that the
    // catalogue is not tied to one scene.
    ASSERT_TRUE(game.BootToMainLevel());
    EXPECT_EQ(CharacterDataManager::Instance()->GetTotalCharactersCount(), 7) << "the catalogue lives on";
}

TEST_F(SkinScreensTest, DebugMenuEntryLoadsTheCatalogueOnce)
{
    GameObject& menuObj = Open("UI_CheatMenu");
    auto& menu = *menuObj.GetComponent<UICheatMenu>();
    ASSERT_NE(menuObj.GetTransform().Find("Container/Screens/LoadSkins"), nullptr);
    ASSERT_NE(menuObj.GetTransform().Find("Container/Screens/UI_CharacterSelector"), nullptr);
    menu.LoadSkinCatalogue();
    menu.LoadSkinCatalogue(); // a second press adds nothing
    // Had the second press added the entries again, there would be 14 names here rather than 7,
    // and 8 gloves rather than 4.
    EXPECT_EQ(CharacterDataManager::Instance()->GetAllCharacterIDS(), kShippedCharacters);
    EXPECT_EQ(CharacterDataManager::Instance()->GetTotalGlovesCount(), 4);
    EXPECT_EQ(menu.StatusText->text, "skin catalogue: 7 characters, 4 gloves");
    EXPECT_EQ(Chosen(), "Stickman");
    // Neither the starting character nor a locked one may come out of loading as New, or badges
    // would show before anything was earned.
    EXPECT_EQ(GameDataManager::Instance()->GetGameItemStatus("Stickman"), NewItemStatus::Checked);
    EXPECT_EQ(GameDataManager::Instance()->GetGameItemStatus("Sunny"), NewItemStatus::Locked);
}
