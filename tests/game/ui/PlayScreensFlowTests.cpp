// The play screens' moving parts on the booted game: cash icons flying into the score, the final
// multiplier and the count-up in whole numbers, the level bar's blocks of five and its finish
// animation, the upgrade buttons' free-level offer and refresh when cash arrives, the reward burst
// of thirty icons, the screens' opening and closing times, and one whole round tapped through the
// event system: PLAY, a drawn path, the win, NEXT, and the next level's menu; the tutorial hand
// that play starts on the first levels and the player's first touch stops.
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/StrokeInput.h"
#include "game/crowd/IncrementalManager.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/Pickup.h"
#include "game/crowd/PlayerController.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Utilities.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/VirtualStorage.h"
#include "game/services/QAV_AdManager.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIConfirmMenu.h"
#include "game/ui/play/UICoinDynamic.h"
#include "game/ui/play/UICoinsPanel.h"
#include "game/ui/play/UICollectPopUp.h"
#include "game/ui/play/UIContinueGameMenu.h"
#include "game/ui/play/UIDynamicRichText.h"
#include "game/ui/play/UIInputController.h"
#include "game/ui/play/UILevelProgressTile.h"
#include "game/ui/play/UILevelsBar.h"
#include "game/ui/play/UIMainGame.h"
#include "game/ui/play/UIMainMenu.h"
#include "game/ui/play/UIScreenSpaceCamera.h"
#include "game/ui/play/UIUpgradeButton.h"
#include "game/ui/play/UIVirtualCurrencyReward.h"
#include "game/ui/shell/TutorialSpline.h"
#include "tests/game/crowd/PlayTestLevel.h"
#include "tests/game/ui/UiTestScene.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using QAVVirtualStorage::VirtualStorage;
using testing_support::GameHarness;

namespace
{
/// Handed-out instances of the pool item `name`.
std::vector<GameObject*> ActiveItems(const std::string& name)
{
    // Copies raw pointers out of the pool's references, so a test can step the game and return
    // items without disturbing this loop. The result describes this moment and goes stale after
    // the next step.
    std::vector<GameObject*> out;
    for (auto& ref : ObjectPool::Instance()->poolItemReferences)
    {
        // The tests run left to right, so an empty reference is skipped before its name is read. A
        // screen that is playing its closing animation is still active and outside the free set,
        // so it counts as handed out until that ends.
        if (ref && ref->GetName() == name && ref->ActiveSelf() && !ObjectPool::Instance()->IsInFreeSet(ref.Get()))
        {
            out.push_back(ref.Get());
        }
    }
    return out;
}
// Takes the first match in the pool's own order, or null when none is out. With several instances
// out it can't say which one is newest, so tests that loop over cases let the previous instance
// close first.
GameObject* Active(const std::string& name)
{
    auto items = ActiveItems(name);
    return items.empty() ? nullptr : items.front();
}

/// The screen pixel at the centre of `widget` (rectangles anchored at their parents' centres).
Vector2 ScreenPointOf(GameObject& widget)
{
    // Sums the anchored positions from the widget up to, but not including, the canvas. Scale and
    // rotation on the way are not applied, so a widget under a scaled parent would be placed
    // wrongly.
    Vector2 offset{0, 0};
    ui::Canvas* canvas = nullptr;
    for (Transform* t = &widget.GetTransform(); t != nullptr; t = t->GetParent())
    {
        // The assignment inside the condition keeps the canvas for use after the loop. The break
        // comes before the addition because the canvas's own position must not enter the offset.
        if ((canvas = t->GetGameObject().GetComponent<ui::Canvas>()) != nullptr)
        {
            break;
        }
        offset += t->GetGameObject().GetComponent<ui::RectTransform>()->anchoredPosition;
    }
    EXPECT_NE(canvas, nullptr);
    // Canvas positions count from its centre and pixels from a corner, hence the half size. With a
    // 400 by 800 canvas, an offset of (50, -100) and a scale factor of 2, the result is ((200,
    // 400) + (50, -100)) * 2 = (500, 600).
    return canvas ? (canvas->Size() * 0.5f + offset) * canvas->ScaleFactor() : Vector2(0, 0);
}

/// A tap through the event system on `path` under `screen`; false if the touch finds something else.
bool Tap(GameHarness& game, GameObject& screen, const std::string& path)
{
    // The path is relative to the screen, so two open screens with equally named buttons can't be
    // confused.
    Transform* found = screen.GetTransform().Find(path);
    if (found == nullptr)
    {
        ADD_FAILURE() << "no " << path;
        return false;
    }
    // The raycast is made before any input is queued. It must return this very widget: if a
    // loading screen or another menu covers the button, the tap fails here instead of going to the
    // cover and failing somewhere less clear.
    const Vector2 p = ScreenPointOf(found->GetGameObject());
    if (ui::EventSystem::Raycast(p) != &found->GetGameObject())
    {
        ADD_FAILURE() << path << " is not what a touch finds there";
        return false;
    }
    // The press and the release are queued in separate frames, so the event system sees one and
    // then the other. A tap therefore costs two frames, which the whole-round test includes in its
    // frame count.
    Input::QueuePointerDown(p);
    game.Step();
    Input::QueuePointerUp(p);
    game.Step();
    return true;
}

// Gives each test its own booted game standing at the main menu. Tests that must add levels or
// cameras before the boot, or need no boot, use TEST with a GameHarness of their own.
class PlayScreensFlowTest : public ::testing::Test
{
protected:
    GameHarness game;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
    // half-booted game.
    void SetUp() override { ASSERT_TRUE(game.BootToMainLevel()); }
    // Tests install networks whose callbacks capture their local variables by reference. Those
    // locals are gone once the body returns, so the network is emptied here while the game still
    // exists.
    void TearDown() override { QAV_AdManager::Instance()->SetNetwork({}); }

    // Waits, for 120 frames at most, until the display's opening animation has ended, so times
    // measured by the callers start from an open display. A test that calls it again must first
    // end the round and let the old screens close.
    UIMainGame& StartLevel()
    {
        GameManager::Instance()->StartGame();
        GameObject* hud = Active("UI_MainGame");
        EXPECT_NE(hud, nullptr);
        game.StepUntil([hud] { return hud->GetComponent<UIAnimator>()->IsOpen(); }, 120);
        return *hud->GetComponent<UIMainGame>();
    }
};
} // namespace

TEST_F(PlayScreensFlowTest, EachPickupAndArrivalFliesOneCashIconIntoTheScore)
{
    UIMainGame& hud = StartLevel();
    int arrived = 0;
    Connection landing(UICoinDynamic::EventOnUICoinAnim, [&] { ++arrived; });
    // The pickup is worth 5 cash and the arrival carries no amount, yet exactly two icons are
    // expected: one for each event, not one for each unit of cash.
    Pickup::onPickup.Raise(PickupType::Cash, 5, Vector3(2, 0, 10));
    PathManager::onCharacterReachedDestination.Raise(Vector3(0, 0, 30));
    EXPECT_TRUE(hud.ScoresObj->ActiveSelf()) << "a pickup shows the score";
    auto icons = ActiveItems("UI_CashDynamic");
    ASSERT_EQ(icons.size(), 2u);
    for (GameObject* icon : icons)
    {
        EXPECT_EQ(icon->GetTransform().GetParent(), &hud.GetGameObject().GetTransform());
        EXPECT_FLOAT_EQ(icon->GetTransform().GetLocalScale().x, UIMainGame::kCashIconScale);
    }
    // The two waits bracket the landing: no icon has arrived at 0.38 s and both have by 0.58 s. A
    // change of flight time outside that range fails one side or the other.
    game.Step(Frames(0.38));
    EXPECT_EQ(arrived, 0) << "a flight takes at least 0.4 s";
    game.Step(Frames(0.2));
    EXPECT_EQ(arrived, 2);
    EXPECT_TRUE(ActiveItems("UI_CashDynamic").empty()) << "landed icons go back to the pool";
    // The score lies away from the display's origin, so a zero here would mean that its position
    // had not been worked out.
    const Vector2 score = hud.DisplayPointOf(hud.ScoreText->GetGameObject());
    EXPECT_NE(score, Vector2(0, 0));
}

TEST_F(PlayScreensFlowTest, TheFinalMultiplierShowsThenCountsUpInWholeNumbersAndCallsBackOnce)
{
    struct Case
    {
        int mult, from, to;
        const char* shown;
    };
    // The second case starts and ends at 75. A count-up with nothing to add must still take its
    // full time and call back once, or whatever waits for the callback would be released early or
    // not at all.
    for (const Case c : {Case{3, 40, 120, "x3.0"}, Case{1, 75, 75, "x1.0"}})
    {
        SCOPED_TRACE(c.shown);
        UIMainGame& hud = StartLevel();
        EXPECT_EQ(Active("UI_ImpactText"), nullptr) << "a level starts without the last level's multiplier";
        int calls = 0;
        // The callback travels with the event, so whoever handles the event decides when the
        // count-up is over. The counter shows both a callback that comes too early and one that
        // comes twice.
        GameManager::onScoreMultProcessed.Raise(ScoreMultiplierInfo{c.mult, c.from, c.to, true}, [&] { ++calls; });
        GameObject* impact = Active("UI_ImpactText");
        ASSERT_NE(impact, nullptr);
        EXPECT_EQ(impact->GetComponent<UIDynamicRichText>()->MainText->text, c.shown);
        EXPECT_EQ(impact->GetComponent<UIDynamicRichText>()->MainText->fontSize, 100.0f);
        // Both positions are in display units, so the multiplier belongs exactly 200 units below
        // the score's point whatever the screen's resolution.
        EXPECT_EQ(impact->GetComponent<ui::RectTransform>()->anchoredPosition,
                  hud.DisplayPointOf(hud.ScoreText->GetGameObject()) - Vector2(0, 200));
        // The loop below parses the label in each frame, including those of the wait before the
        // counting starts. The label must therefore already hold the starting value, or the first
        // comparison with `last` would have no meaning.
        hud.ScoreText->text = std::to_string(c.from);
        int last = c.from;
        for (int frame = 0; frame < Frames(2.45); ++frame)
        {
            game.Step();
            const std::string& text = hud.ScoreText->text;
            // This check has to come before std::stoi, which stops at the first character that is
            // not a digit: "41.6" would be read as 41 and the fraction would go unnoticed.
            ASSERT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
            const int shown = std::stoi(text);
            // Comparing with the previous frame proves that the count never runs backwards, and
            // the upper bound that it never overshoots. Equal values are allowed, since a short
            // count repeats numbers over many frames.
            EXPECT_GE(shown, last);
            EXPECT_LE(shown, c.to);
            last = shown;
        }
        // The loop stops at 2.45 s, just short of the 2.5 s total, and the next step goes to 2.55
        // s. The callback must fall between the two.
        EXPECT_EQ(calls, 0) << "the count-up lasts 2 s after a 0.5 s wait";
        game.Step(Frames(0.1));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(hud.ScoreText->text, std::to_string(c.to));
        // The next case begins by checking that no multiplier text is out, so the round is ended
        // and its screens get half a second to go away.
        GameManager::onGameEnd.Raise();
        game.Step(Frames(0.5));
    }
}

TEST_F(PlayScreensFlowTest, TheLevelBarShowsTheBlockOfFiveHoldingTheLevel)
{
    // clang-format off
    struct Case { int level, start; float fill; };
    // The levels sit on the edges of the blocks: 5 is the last of the block from 1, 6 the first of
    // the next. The fill is the distance into the block over its four gaps, so level 3 gives (3 -
    // 1) / 4 = 0.5 and level 5 gives 4 / 4 = 1.
    for (const Case c : {Case{1, 1, 0.0f}, Case{3, 1, 0.5f}, Case{5, 1, 1.0f}, Case{6, 6, 0.0f}, Case{10, 6, 1.0f}, Case{11, 11, 0.0f}})
    // clang-format on
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(UILevelsBar::BlockStart(c.level), c.start);
        // The level is set before the display opens, because the tiles and the fill are checked as
        // they stand after opening, with no refresh in between.
        GameDataManager::Instance()->GetPlayerData()->Level = c.level;
        UIMainGame& hud = StartLevel();
        auto* bar = hud.GetGameObject().GetTransform().Find("LevelsBar")->GetGameObject().GetComponent<UILevelsBar>();
        ASSERT_EQ(bar->tiles.size(), 5u);
        EXPECT_EQ(bar->startlevel, c.start);
        EXPECT_FLOAT_EQ(bar->FillImg->GetFillAmount(), c.fill);
        // For level 3 the tiles 1 and 2 are complete, 3 is current and enlarged, and 4 and 5 are
        // neither. A current tile is not yet complete, hence the strict comparison.
        for (int i = 0; i < 5; ++i)
        {
            const UILevelProgressTile& tile = *bar->tiles[static_cast<std::size_t>(i)];
            EXPECT_EQ(tile.MainText->text, std::to_string(c.start + i));
            EXPECT_EQ(tile.lptd.isCurrent, c.start + i == c.level);
            EXPECT_EQ(tile.lptd.isComplete, c.start + i < c.level);
            EXPECT_FLOAT_EQ(tile.GetGameObject().GetTransform().GetLocalScale().x, tile.lptd.isCurrent ? 1.35f : 1.0f);
        }
        GameManager::onGameEnd.Raise();
        game.Step(Frames(0.5));
    }
}

TEST_F(PlayScreensFlowTest, FinishingALevelCompletesItsTileMovesTheFillAndMakesTheNextCurrent)
{
    GameDataManager::Instance()->GetPlayerData()->Level = 3;
    UIMainGame& hud = StartLevel();
    auto* bar = hud.GetGameObject().GetTransform().Find("LevelsBar")->GetGameObject().GetComponent<UILevelsBar>();
    // The block starts at level 1, so index 2 holds level 3 and index 3 holds level 4.
    UILevelProgressTile& three = *bar->tiles[2];
    UILevelProgressTile& four = *bar->tiles[3];
    GameManager::onLevelFinished.Raise(3);
    // The times below add up from the event: nothing at 0.95 s, the tile complete at 1.05 s, the
    // fill half moved at 2.05 s and the next tile current at 3.05 s.
    game.Step(Frames(0.95));
    EXPECT_FALSE(three.lptd.isComplete);
    EXPECT_FLOAT_EQ(bar->FillImg->GetFillAmount(), 0.5f);
    game.Step(Frames(0.1));
    EXPECT_TRUE(three.lptd.isComplete);
    EXPECT_EQ(three.BG->color, three.completeBGColor);
    EXPECT_TRUE(three.LevelCompleteFX->ActiveSelf());
    // Completing the tile also takes away the enlargement it had as the current one. The next tile
    // is enlarged only after the fill has moved, so for a while no tile is large.
    EXPECT_FLOAT_EQ(three.GetGameObject().GetTransform().GetLocalScale().x, 1.0f);
    game.Step(Frames(1.0));
    // The fill goes from 0.5 to 0.75 in 2 s. By now about 1.05 s of that have passed, which gives
    // 0.5 + 0.25 * 0.525 = 0.631, and the tolerance covers the extra 0.05 s.
    EXPECT_NEAR(bar->FillImg->GetFillAmount(), 0.625f, 0.01f) << "halfway through its 2 s";
    EXPECT_FALSE(four.lptd.isCurrent);
    game.Step(Frames(1.0));
    EXPECT_TRUE(four.lptd.isCurrent);
    EXPECT_FLOAT_EQ(four.GetGameObject().GetTransform().GetLocalScale().x, 1.35f);
    game.Step(Frames(0.1));
    EXPECT_FLOAT_EQ(bar->FillImg->GetFillAmount(), 0.75f);
}

TEST_F(PlayScreensFlowTest, UpgradeButtonsRefreshWhenCashArrivesAndOfferAFreeLevelForAVideo)
{
    GameObject* menu = Active("UI_MainMenu");
    ASSERT_NE(menu, nullptr);
    game.StepUntil([menu] { return menu->GetComponent<UIAnimator>()->IsOpen(); }, 120);
    IncrementalManager* upgrades = IncrementalManager::Instance();
    // The button is picked by its index here and tapped by its path further down. Both must name
    // the same button, so a new order of the upgrades has to change this index.
    UIUpgradeButton& earnings = *menu->GetComponent<UIMainMenu>()->upgradeButtons[2];
    const int price = upgrades->GetNextUpgradeCostFor(UpgradeType::Earnings);
    // One less than the price is the largest balance that can't pay, so the single unit given
    // later is exactly what tips the button over.
    VirtualStorage::SetItemBalance("Cash", price - 1, true);
    // The test refreshes by hand after setting a balance outright. The later GiveItem is not
    // followed by such a call, which is what proves that arriving cash refreshes the button.
    earnings.Refresh();
    ASSERT_FALSE(earnings.UpgradeBtn->interactable);
    EXPECT_FALSE(earnings.RVOption->ActiveSelf());

    VirtualStorage::GiveItem("Cash", 1); // a payout arrives while the menu is open
    EXPECT_TRUE(earnings.UpgradeBtn->interactable) << "cash that arrives refreshes the buttons at once";

    // With a video available, an unaffordable upgrade stays grey but offers a free level.
    VirtualStorage::SetItemBalance("Cash", 0, true);
    QAV_AdManager::Network network;
    network.isRewardedVideoAvailable = [] { return true; };
    int videos = 0;
    // The fake video finishes inside the call that shows it. Any delay seen between the answer and
    // the new level therefore comes from the game and not from the video.
    network.showRewardedVideo = [&](std::function<void(bool)> done)
    {
        ++videos;
        done(true);
    };
    QAV_AdManager::Instance()->SetNetwork(network);
    earnings.Refresh();
    EXPECT_TRUE(earnings.UpgradeBtn->interactable);
    EXPECT_TRUE(earnings.RVOption->ActiveSelf());
    EXPECT_FALSE(earnings.DefaultOption->ActiveSelf());
    // Being tappable and looking affordable are separate: the button accepts taps because of the
    // video, but keeps the unavailable colour because the balance still can't pay.
    EXPECT_EQ(earnings.UpgradeBtnImg->color, UIUpgradeButton::kUnavailableColor);

    const int level = upgrades->GetCurrUpgradeLevelFor(UpgradeType::Earnings);
    // Declining comes first because it must leave the level and the video count alone. The
    // accepted pass can then compare with the same starting level and expect exactly one video in
    // total.
    for (const bool accept : {false, true})
    {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        ASSERT_TRUE(Tap(game, *menu, "Upgrades/Upgrade_Earnings/Face"));
        GameObject* confirm = Active("UI_ConfirmMenu");
        ASSERT_NE(confirm, nullptr);
        auto* ask = confirm->GetComponent<UIConfirmMenu>();
        EXPECT_EQ(ask->Title->text, "Out of Gems!");
        EXPECT_EQ(ask->MsgText->text, "Watch ad for free upgrade?");
        accept ? ask->OnClickYes() : ask->OnClickNo();
        // The answer takes effect about half a second later: nothing has happened at 0.45 s, and
        // the upgrade is there at 0.55 s.
        game.Step(Frames(0.45));
        EXPECT_EQ(upgrades->GetCurrUpgradeLevelFor(UpgradeType::Earnings), level) << "nothing yet";
        game.Step(Frames(0.1));
        EXPECT_EQ(videos, accept ? 1 : 0);
        EXPECT_EQ(upgrades->GetCurrUpgradeLevelFor(UpgradeType::Earnings), level + (accept ? 1 : 0));
        EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 0) << "a free level charges nothing";
        // The confirm menu needs time to close. Otherwise it could still cover the button, and the
        // raycast in the next pass's Tap would fail.
        game.Step(Frames(0.5));
    }
}

TEST_F(PlayScreensFlowTest, TheRewardBurstFliesThirtyIconsIntoTheBalanceAndClosesItself)
{
    VirtualStorage::SetItemBalance("Cash", 100, true);
    GameObject* item = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_VirtualCurrencyReward");
    ASSERT_NE(item, nullptr);
    auto* reward = item->GetComponent<UIVirtualCurrencyReward>();
    int completions = 0, landed = 0;
    Connection landing(UICoinDynamic::EventOnUICoinAnim, [&] { ++landed; });
    // The completion runs inside Initialize and pays at once, so the stored balance is 350 before
    // any icon flies. The label must still read 100, the balance from before the payment, and
    // catch up as the icons land.
    reward->Initialize(250,
                       [&]
                       {
                           ++completions;
                           VirtualStorage::GiveItem("Cash", 250); // the granter pays, as the offline reward does
                       });
    EXPECT_EQ(completions, 1) << "the completion runs at once";
    EXPECT_EQ(reward->AmountText->text, "+250");
    EXPECT_EQ(reward->BalanceText->text, "100");
    ASSERT_TRUE(game.StepUntil([&] { return reward->IconsToGo() == 0; }, 180));
    // The counter reaching zero does not mean that the icons have landed, so the last ones get 0.6
    // s, longer than the flights checked in the first test of this fixture.
    game.Step(Frames(0.6));
    EXPECT_EQ(landed, UIVirtualCurrencyReward::kBurstIcons);
    EXPECT_EQ(reward->BalanceText->text, "350");
    // 100 at the start plus 250 from the completion is 350. A burst that also paid for its icons
    // would end higher.
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 350) << "the burst pays nothing itself";
    ASSERT_TRUE(game.StepUntil([&] { return Active("UI_VirtualCurrencyReward") == nullptr; }, 180));
    EXPECT_EQ(completions, 1);
}

TEST_F(PlayScreensFlowTest, ScreensOpenAndCloseInTheirAnimatorsTimes)
{
    // A faded screen's first opening starts from its closed state (its fade out), then fades in;
    // a screen that scales up opens in 0.4 s. Closing takes the pool's 0.35 s, or a fade's own time.
    // clang-format off
    struct Case { const char* name; double opens, reopens, closes; };
    // The longer first opening of a faded screen is the sum of its two fades:
    // UI_VirtualCurrencyReward needs 0.25 s out and 0.2 s in, 0.45 s in all, and UI_ResumeGame 0.2
    // s and 0.2 s. From the second opening on, the fade in alone remains.
    const Case cases[] = {{"UI_GameOver", 0.4, 0.4, 0.35}, {"UI_ScoreCoins", 0.4, 0.4, 0.35},
                          {"UI_VirtualCurrencyReward", 0.45, 0.2, 0.25}, {"UI_WatchRewardedVideo", 0.4, 0.4, 0.35},
                          {"UI_LevelComplete", 0.4, 0.4, 0.35}, {"UI_ResumeGame", 0.4, 0.2, 0.2}};
    // clang-format on
    for (const Case& c : cases)
    {
        // The same pooled screen is opened twice, since a reused instance starts from the state
        // its last closing left behind.
        for (const double opens : {c.opens, c.reopens})
        {
            SCOPED_TRACE(std::string(c.name) + (opens == c.opens ? " first" : " again"));
            GameObject* screen = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, c.name);
            ASSERT_NE(screen, nullptr);
            auto* anim = screen->GetComponent<UIAnimator>();
            int frames = 0;
            // The frame limit turns a screen that never opens into a failed comparison instead of
            // an endless loop.
            while (!anim->IsOpen() && frames < 120)
            {
                game.Step();
                ++frames;
            }
            EXPECT_NEAR(frames, Frames(opens), 1) << "frames to open";
            // Returning the item only starts the closing. The screen stays out of the free set
            // meanwhile, which is why Active still finds it two frames before the end.
            ObjectPool::Instance()->ReturnItemToPool(screen);
            EXPECT_FALSE(anim->IsOpen()) << "not interactable once it starts closing";
            // The waits bracket the closing time: two frames short of it, then three more to end
            // one frame past it. For 0.35 s at 60 frames a second that means still there after 19
            // frames and gone after 22.
            game.Step(Frames(c.closes) - 2);
            EXPECT_NE(Active(c.name), nullptr) << "still closing";
            game.Step(3);
            EXPECT_EQ(Active(c.name), nullptr) << "back in the pool";
        }
    }
}

TEST(PlayScreensRound, TapPlayDrawWinTapNextAndTheNextLevelsMenuIsInteractive)
{
    testing_support::HarnessOptions options;
    // The boot is held back so that the test's own straight level can be registered first and the
    // game starts with it.
    options.boot = false;
    GameHarness game(options);
    play_test::AddStraightLevel(1, {});
    game.Runtime().Boot();
    ASSERT_TRUE(game.BootToMainLevel());
    GameObject* menu = Active("UI_MainMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(game.StepUntil([menu] { return menu->GetComponent<UIAnimator>()->IsOpen(); }, 120));
    ASSERT_TRUE(Tap(game, *menu, "PlayPulse/PlayButton/Face"));
    ASSERT_TRUE(GameManager::Instance()->isGameInProgress);
    // 20 frames are a third of a second, which is past the quarter second in which a stroke would
    // not be taken yet.
    game.Step(20); // drawing starts 0.25 s after PLAY

    auto* stroke = GameObject::Create("StrokeInput")->AddComponent<StrokeInput>();
    // The points are x and z on the ground, a straight line of 30 units along the level's road.
    stroke->Play({{0, 0}, {0, 10}, {0, 20}, {0, 30}});
    ASSERT_TRUE(game.StepUntil([stroke] { return stroke->IsDone(); }, 600));

    // The win: the crowd boards, the rocket launches, and the score screen with NEXT comes up.
    GameObject* next = nullptr;
    // The winning run plays out in game time, so the limit is generous: 60 * 30 = 1800 frames, or
    // 30 s. It looks through the handed-out score screens for one that is open and has the NEXT
    // button, since a tap before that would not count.
    ASSERT_TRUE(game.StepUntil(
        [&]
        {
            for (GameObject* s : ActiveItems("UI_ScoreCoins"))
            {
                Transform* button = s->GetTransform().Find("Container/NextButton/Face");
                if (button && s->GetComponent<UIAnimator>()->IsOpen())
                {
                    next = s;
                }
            }
            return next != nullptr;
        },
        60 * 30));
    // The win itself has already moved the saved level on. Tapping NEXT only loads it, so quitting
    // on this screen would not lose the progress.
    EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->Level, 2);
    ASSERT_TRUE(Tap(game, *next, "Container/NextButton/Face"));

    // From the tap to the next level's menu taking taps: only the loader's fades and the menu's own.
    int frames = 2; // the tap's down and up
    GameObject* nextMenu = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&]
        {
            // The condition doubles as the frame counter, adding one each time it is polled. It
            // starts from 2 because Tap has already stepped twice.
            ++frames;
            nextMenu = Active("UI_MainMenu");
            // During the scene load there may be no menu at all, so null is tested first. The
            // button is looked up only once the menu is open.
            if (nextMenu == nullptr || !nextMenu->GetComponent<UIAnimator>()->IsOpen())
            {
                return false;
            }
            // Interactive: open, and nothing (the loading screen) over its PLAY button.
            GameObject& play = nextMenu->GetTransform().Find("PlayPulse/PlayButton/Face")->GetGameObject();
            return ui::EventSystem::Raycast(ScreenPointOf(play)) == &play;
        },
        600));
    EXPECT_EQ(CurrentGame::level, 2);
    EXPECT_EQ(nextMenu->GetTransform().Find("Level")->GetGameObject().GetComponent<ui::Text>()->text, "LEVEL 2");
    // The tap (2 frames), the loader's fade in (0.1 s), the scene load (a few frames) and its fade
    // out (0.3 s); the menu's own 0.25 s fade runs inside the last.
    EXPECT_LE(frames, 2 + Frames(0.1) + 4 + Frames(0.3));
    // The property goes into GoogleTest's result file and the printed line to the console, so the
    // measured time can be followed even while the limit holds. That limit is 2 + 6 + 4 + 18 = 30
    // frames at 60 frames a second.
    RecordProperty("framesFromNextToInteractiveMenu", frames);
    std::printf("frames from NEXT to the next level's interactive menu: %d\n", frames);
    ASSERT_TRUE(Tap(game, *nextMenu, "PlayPulse/PlayButton/Face")) << "the menu takes a tap";
    EXPECT_TRUE(GameManager::Instance()->isGameInProgress);
}

TEST_F(PlayScreensFlowTest, EveryOfferEndsOnceWhateverTheTaps)
{
    QAV_AdManager::Network network;
    network.isRewardedVideoAvailable = [] { return true; };
    // The video ends at once and counts as watched, so a second tap that got through would show up
    // immediately as a second report.
    network.showRewardedVideo = [](std::function<void(bool)> done) { done(true); };
    QAV_AdManager::Instance()->SetNetwork(network);
    VirtualStorage::SetItemBalance("Cash", 0, true);

    // The score screen's video offer: two taps, one video, one extra payment, one count-up.
    GameObject* screen = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_ScoreCoins");
    ASSERT_NE(screen, nullptr);
    auto* panel = screen->GetComponent<UICoinsPanel>();
    ScoreCoinsDetails details;
    details.ScoreText = "You Earned\n50";
    details.CoinsText = "+50";
    details.totalCoinsGained = 50;
    // This is the total after the video, not the extra: the label ends at "+100" and not at
    // "+150".
    details.afterRVCoinsGained = 100;
    details.canShowRV = true;
    details.RVTimer = 8.0f;
    details.RVMsg = "2X";
    int reports = 0;
    // One number tells the outcomes apart: 1 is a single watched video, 2 would be two of them,
    // and 100 or more would mean that a refusal was reported.
    details.onRVCB = [&](bool watched) { reports += watched ? 1 : 100; };
    screen->GetComponent<IScoreCoinsScreen>()->StartScreen(details, true);
    EXPECT_FALSE(panel->RVObj->ActiveSelf()) << "the offer waits for the opening timer";
    game.Step(Frames(1.8));
    ASSERT_TRUE(panel->RVObj->ActiveSelf());
    EXPECT_EQ(panel->RVMsg->text, "2X");
    // Both taps come in the same frame, with no step between them. The first must close the offer
    // by itself, because no later frame has had a chance to hide the button.
    panel->OnRVClick();
    panel->OnRVClick();
    EXPECT_FALSE(panel->RVObj->ActiveSelf());
    game.Step(Frames(1.1));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(panel->CoinsText->text, "+100");

    // The continue menu: the ring running out after a tap on "No thanks" skips once.
    GameObject* menu = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_ContinueGameMenu");
    ASSERT_NE(menu, nullptr);
    auto* cont = menu->GetComponent<UIContinueGameMenu>();
    int skips = 0, continues = 0;
    Connection continued(UIContinueGameMenu::onContinueGame, [&] { ++continues; });
    cont->Init([&] { ++skips; });
    EXPECT_FALSE(cont->NoThanksBtnObj->ActiveSelf());
    game.Step(Frames(1.6));
    EXPECT_TRUE(cont->NoThanksBtnObj->ActiveSelf()) << "\"No thanks\" shows after 1.5 s";
    // The skip and the continue are called in one frame, and the first decides. The long wait that
    // follows gives the ring its chance to report a second skip.
    cont->OnSkip();
    cont->OnContinue();
    game.Step(Frames(4.0));
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(continues, 0);

    // The collect pop-up: COLLECT then the doubling button pays the doubling nothing.
    GameObject* collect = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_CollectPopUp");
    ASSERT_NE(collect, nullptr);
    auto* popup = collect->GetComponent<UICollectPopUp>();
    int collected = 0;
    popup->Initialize(
        40, false, [&] { ++collected; }, false);
    EXPECT_EQ(popup->EarningsText->text, "$ 40");
    EXPECT_EQ(popup->DoubleEarningsText->text, "$ 80");
    EXPECT_EQ(popup->DoubleBG->color, QAV_Utilities::hexToColor("9044FFFF")) << "violet with a video";
    // The balance is read just before the taps, because the score screen above may already have
    // changed it. What COLLECT is worth is left to the callback, so the balance must not move
    // here.
    const int64_t cash = VirtualStorage::GetItemBalance("Cash");
    // Three taps arrive before the next frame: the first is taken, and neither the doubling nor
    // the repeated COLLECT may add to it.
    popup->Collect();
    popup->DoubleCollect();
    popup->Collect();
    game.Step(Frames(1.5));
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), cash);
}

TEST(PlayScreenWidgets, ACanvasUsesTheMainCameraUnlessThreeCamerasAskForTheSecondary)
{
    testing_support::HarnessOptions options;
    // Without a boot there are no cameras from the game's own scenes, so the count that the
    // binding sees is exactly the one this test sets up.
    options.boot = false;
    GameHarness game(options);
    std::vector<Camera*> cameras;
    auto addCamera = [&](const char* name, const char* tag)
    {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        cameras.push_back(go->AddComponent<Camera>());
    };
    addCamera("Main", "MainCamera");
    addCamera("Secondary", "SecondaryCam");
    // The passes build on each other: the third camera joins the two that are already there, and a
    // new canvas is made each time so that its binding chooses afresh.
    for (const int count : {2, 3})
    {
        SCOPED_TRACE(count);
        if (count == 3)
        {
            addCamera("Third", "Untagged");
        }
        GameObject* canvas = MakeCanvas();
        // The canvas is switched off while the binding is added and on again afterwards, so the
        // binding becomes active on a finished object with the cameras already in place.
        canvas->SetActive(false);
        auto* binding = canvas->AddComponent<UIScreenSpaceCamera>();
        canvas->SetActive(true);
        game.Step();
        EXPECT_EQ(binding->canvas->planeDistance, 2.0f);
        EXPECT_EQ(binding->canvas->worldCamera.Get(), count < 3 ? cameras[0] : cameras[1]);
    }
}

TEST(PlayScreenWidgets, TheTouchRelayPassesDownUpAndDragsWithTheirScreenPositions)
{
    testing_support::HarnessOptions options;
    options.boot = false;
    GameHarness game(options);
    GameObject* canvas = MakeCanvas();
    GameObject* relay = MakeWidget(canvas,
                                   [](GameObject& go)
                                   {
                                       // The relay must cover the canvas and take raycasts, or the
                                       // touch at (300, 300) would find nothing and no event would
                                       // be passed on.
                                       go.GetComponent<ui::RectTransform>()->StretchToParent();
                                       go.AddComponent<ui::Image>()->raycastTarget = true;
                                       go.AddComponent<UIInputController>();
                                   });
    (void)relay;
    std::vector<std::string> seen;
    Connection down(UIInputController::onPointerDown, [&] { seen.push_back("down"); });
    Connection up(UIInputController::onPointerUp, [&] { seen.push_back("up"); });
    Connection begin(UIInputController::onDragBegin, [&](Vector2) { seen.push_back("begin"); });
    Connection drag(UIInputController::onDragging, [&](Vector2) { seen.push_back("drag"); });
    // The starting value differs from the expected end point, so a drag end that never came can't
    // pass the last check.
    Vector2 endAt{0, 0};
    Connection end(UIInputController::onDragEnd,
                   [&](Vector2 p)
                   {
                       seen.push_back("end");
                       endAt = p;
                   });
    Input::QueuePointerDown({300, 300});
    game.Step();
    // One move per frame, 60 pixels each, goes from y = 360 to y = 600. The release is at the same
    // point as the last move, so the drag has to end at (300, 600).
    for (int i = 1; i <= 5; ++i)
    {
        Input::QueuePointerMove({300.0f, 300.0f + 60.0f * i});
        game.Step();
    }
    Input::QueuePointerUp({300, 600});
    game.Step();
    // Five is the least possible: down, begin, drag, up and end once each. The number of drag
    // events and the order of up and end are left open, so neither is pinned by this test.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen.front(), "down");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "begin"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "drag"), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "up"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "end"), 1);
    EXPECT_EQ(endAt, Vector2(300, 600));
}

TEST(PlayScreensTutorialHand, PlayShowsTheHandOnTheLevelsRoadOnLevelsOneToFiveUntilThePlayerDraws)
{
    // 1 and 5 are the ends of the tutorial range and 6 is the first level beyond it. Each pass
    // boots a new game, so no hand or stroke is carried over.
    for (int level : {1, 5, 6})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        GameHarness game;
        ASSERT_TRUE(game.BootToMainLevel());
        auto* marker = FindObjectOfType<TutorialSpline>();
        ASSERT_NE(marker, nullptr) << "the level carries its road as the tutorial path";
        // Only the number changes; the loaded level and its road stay the same. It has to be set
        // before StartGame, since starting the play is what decides whether to show the hand.
        CurrentGame::level = level; // as the game manager sets it when the level loads
        GameManager::Instance()->StartGame();
        GameObject* hudObj = Active("UI_MainGame");
        ASSERT_NE(hudObj, nullptr);
        UIMainGame& hud = *hudObj->GetComponent<UIMainGame>();
        // The hand stays hidden for its first second, so the check waits just beyond that. On
        // level 6 the same wait shows that no hand is coming.
        game.Step(Frames(1.1));
        const bool tutorial = level <= TutorialSpline::kLastTutorialLevel;
        EXPECT_EQ(hud.TutorialHand->ActiveSelf(), tutorial);
        EXPECT_EQ(hud.tutorialHandCR.IsRunning(), tutorial);
        if (!tutorial)
        {
            continue;
        }
        // On the road: the hand is where the road's start or a later point shows on the display.
        auto* hand = hud.TutorialHand->GetComponent<ui::RectTransform>();
        const Spline& road = *marker->MainSpline;
        float nearest = 1e9f;
        // Takes the smallest distance to points sampled every hundredth of the road, so the test
        // need not know how far the hand has got. The 10 units allowed below cover the gaps
        // between samples.
        for (double p = 0.0; p <= 1.0; p += 0.01)
        {
            nearest =
                std::min(nearest, glm::length(hand->anchoredPosition - hud.WorldToDisplay(road.EvaluatePosition(p))));
        }
        EXPECT_LT(nearest, 10.0f);

        // The player puts the finger down on the start platform: the hand goes, and stays gone.
        int started = 0;
        Connection watch(PlayerController::onNewPathStarted, [&] { ++started; });
        std::vector<Vector2> stroke;
        // Steps of a quarter give five points, and the small excess in the limit makes sure that
        // the road's end is among them. The height is dropped because a stroke is drawn on the
        // ground.
        for (double p = 0.0; p <= 1.0001; p += 0.25)
        {
            const Vector3 at = road.EvaluatePosition(p);
            stroke.emplace_back(at.x, at.z);
        }
        GameObject::Create("StrokeInput")->AddComponent<StrokeInput>()->Play(stroke);
        ASSERT_TRUE(game.StepUntil([&] { return started > 0; }, 120));
        EXPECT_FALSE(hud.TutorialHand->ActiveSelf());
        EXPECT_FALSE(hud.tutorialHandCR.IsRunning());
        // Three seconds is well over the hand's one-second wait, so a hand that had been started
        // again would be visible by now.
        game.Step(Frames(3.0));
        EXPECT_FALSE(hud.TutorialHand->ActiveSelf()) << "the hand came back after the player drew";
    }
}

TEST_F(PlayScreensFlowTest, TheTutorialHandWaitsASecondThenTracesThePathInTwoSecondsUntilStopped)
{
    UIMainGame& hud = StartLevel();
    GameObject* route = GameObject::Create("Route");
    auto* spline = route->AddComponent<Spline>();
    SplinePoint from, to;
    from.position = Vector3(0, 0, 0);
    to.position = Vector3(0, 0, 30);
    // A straight line between two points makes the expected places simple: the start, the end and
    // a middle that lies between them on the display too.
    spline->SetType(SplineType::Linear);
    spline->SetPoints({from, to});
    auto* hand = hud.TutorialHand->GetComponent<ui::RectTransform>();
    hud.ShowTutorialHand(*spline);
    game.Step(Frames(0.95));
    EXPECT_FALSE(hud.TutorialHand->ActiveSelf()) << "hidden for the first second";
    game.Step(Frames(0.1));
    EXPECT_TRUE(hud.TutorialHand->ActiveSelf());
    const Vector2 start = hud.WorldToDisplay(Vector3(0, 0, 0));
    const Vector2 end = hud.WorldToDisplay(Vector3(0, 0, 30));
    // About 0.05 s of the 2 s trace have passed, roughly a fortieth of the way, so a tenth is
    // ample room.
    EXPECT_LT(glm::length(hand->anchoredPosition - start), glm::length(end - start) * 0.1f);
    game.Step(Frames(1.0));
    const Vector2 halfway = hand->anchoredPosition;
    // The hand is about halfway in time, but perspective makes equal steps on the ground unequal
    // on the display. Hence the wide band from 0.3 to 0.7.
    EXPECT_GT(glm::length(halfway - start), glm::length(end - start) * 0.3f);
    EXPECT_LT(glm::length(halfway - start), glm::length(end - start) * 0.7f);
    // Now 3.25 s have passed since the call: one of waiting, two of tracing and a quarter of rest.
    // Half a second later the hand has begun again and is still in the first third.
    game.Step(Frames(1.2)); // at the end, resting
    EXPECT_LT(glm::length(hand->anchoredPosition - end), 5.0f);
    game.Step(Frames(0.5)); // and again from the start
    EXPECT_LT(glm::length(hand->anchoredPosition - start), glm::length(end - start) * 0.3f);
    // No step follows, so stopping must hide the hand at once and not leave it to the next frame.
    hud.StopTutorialHand();
    EXPECT_FALSE(hud.TutorialHand->ActiveSelf());
}

TEST_F(PlayScreensFlowTest, TheScoreScreenOffersTheVideoOnlyAfterAWonLevelWithAVideoToShow)
{
    struct Case
    {
        bool won;
        bool available;
        bool offered;
    };
    // The offer needs both conditions, so each is taken away once. A lost level stays without an
    // offer even though a video is there.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}})
    {
        SCOPED_TRACE(std::string(c.won ? "won" : "lost") + (c.available ? ", a video there" : ", no video"));
        QAV_AdManager::Network network;
        // Just the availability is supplied, because no offer is tapped here. The callback refers
        // to this pass's case and is replaced in the next one, then cleared by TearDown.
        network.isRewardedVideoAvailable = [&] { return c.available; };
        QAV_AdManager::Instance()->SetNetwork(network);
        GameManager::Instance()->ProcessScoreAndReward(40, c.won, nullptr);
        GameObject* screen = Active("UI_ScoreCoins");
        ASSERT_NE(screen, nullptr);
        auto* panel = screen->GetComponent<UICoinsPanel>();
        // The decision is checked in the screen's details first and on the screen after the timer,
        // so a failure tells a wrong decision from an offer that was not shown.
        EXPECT_EQ(panel->cd.canShowRV, c.offered);
        game.Step(Frames(1.8)); // the opening timer, after which an allowed offer shows
        EXPECT_EQ(panel->RVObj->ActiveSelf(), c.offered);
        // The screen is returned and given time to close, or Active could find this one again in
        // the next pass.
        ObjectPool::Instance()->ReturnItemToPool(screen);
        game.Step(Frames(0.5));
    }
}
