// The screens around play on the booted game, tapped through the real touch routing: the settings
// switches (stored, applied to the mixer and the vibration manager, kept across a restart), the
// debug menu (entries, opening any pooled screen once, jumping to a level), the offline menus, and
// the tutorial pieces (the path marker's levels, a tap step, the tap hint's rhythm, the clip
// screen and the control hint).
#include "engine/audio/AudioMixer.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrationManager.h"
#include "game/crowd/PlayerController.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/VirtualStorage.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/play/UIVirtualCurrencyReward.h"
#include "game/ui/prefabs/PrefabParts.h"
#include "game/ui/shell/TutorialSpline.h"
#include "game/ui/shell/UICheatMenu.h"
#include "game/ui/shell/UIControlHint.h"
#include "game/ui/shell/UIOfflineGemsMenu.h"
#include "game/ui/shell/UIOfflineGemsRewardMenu.h"
#include "game/ui/shell/UISettingsMenu.h"
#include "game/ui/shell/UITapHint.h"
#include "game/ui/shell/UITutorial.h"
#include "game/ui/shell/UITutorialHelper.h"
#include "game/ui/shell/prefabs/ShellScreens.h"
#include "tests/game/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using QAVVirtualStorage::VirtualStorage;
using testing_support::GameHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace
{
/// How many handed-out, active instances of `name` there are.
int OpenCount(const std::string& name)
{
    int n = 0;
    for (auto& ref : ObjectPool::Instance()->poolItemReferences)
    {
        // The null test comes first because the other checks go through `ref`. ActiveSelf looks at
        // the instance's own flag, so a hidden parent does not lower the count, and an instance
        // already back in the free set is left out even if it is still active.
        if (ref && ref->GetName() == name && ref->ActiveSelf() && !ObjectPool::Instance()->IsInFreeSet(ref.Get()))
        {
            ++n;
        }
    }
    return n;
}

/// The screen pixel at the centre of `widget` as drawn.
Vector2 ScreenPointOfAny(GameObject& widget)
{
    // The rect is in canvas units and the scale factor turns it into pixels: a centre of (100,
    // 200) on a canvas scaled by 2 gives the pixel (200, 400). A widget with no RectTransform or
    // no canvas gives (0, 0).
    auto* rt = widget.GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    return canvas ? rt->GetRect().Center() * canvas->ScaleFactor() : Vector2{0, 0};
}

/// The same, checked to be where the touch routing finds `widget`.
Vector2 ScreenPointOf(GameObject& widget)
{
    const Vector2 point = ScreenPointOfAny(widget);
    // The raycast must return this very object, not its parent or a child, which is why the tests
    // tap paths ending in "Face" rather than the button's container. The check does not stop the
    // test, so the point is returned either way.
    EXPECT_EQ(ui::EventSystem::Raycast(point), &widget) << widget.GetName() << " is not what a touch finds there";
    return point;
}

// The mixer's master volume in decibels: the tests expect -80 when muted and 0 when on. The value
// starts at a number neither of them matches, so a lookup that leaves it untouched also fails the
// caller's comparison.
float MasterDecibels()
{
    float value = 12345.0f;
    EXPECT_TRUE(AudioManager::Instance()->masterMixer->GetFloat("masterVol", value));
    return value;
}

// Boots a game for each test and offers helpers that open, tap and inspect its screens. gtest
// builds a new fixture object per test, so no test inherits another one's harness.
class ShellScreensTest : public ::testing::Test
{
protected:
    // Held by pointer so that a test can destroy the running game and boot another in its place.
    std::unique_ptr<GameHarness> game;

    // The assertion below leaves this function, not its caller. When SetUp calls it, gtest then
    // skips the test body; a test that calls it directly carries on with its next line.
    void Boot(const std::string& dataDir = {})
    {
        HarnessOptions options;
        options.dataDir = dataDir;
        // The new harness is constructed before the assignment destroys the old one. A test that
        // boots again must therefore reset `game` first, or two games exist at the same time.
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->BootToMainLevel());
    }
    void SetUp() override { Boot(); }

    void WaitOpen(GameObject& screen)
    {
        // A screen without a UIAnimator fails here, since there is no open state to wait for. The
        // wait is bounded, so a screen that gets stuck while opening fails the test instead of
        // hanging it.
        auto* anim = screen.GetComponent<UIAnimator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(game->StepUntil([anim] { return anim->IsOpen(); }, 120)) << screen.GetName();
    }
    /// Opens `name` as its opener does (Initialize when it has one) and waits until it is open.
    GameObject& Open(const char* name)
    {
        GameObject* screen = UIScreenOpener::Open(name);
        EXPECT_NE(screen, nullptr) << name;
        // Initialize runs before the wait, so the content is set while the screen is still
        // opening. Screens whose Initialize takes arguments, such as the offline reward and the
        // tap step, are opened by their tests directly instead.
        if (auto* init = screen->GetComponent<IInitialize>())
        {
            init->Initialize();
        }
        WaitOpen(*screen);
        return *screen;
    }
    /// Presses at the centre of `path` under `screen`; `presses` downs and ups in one frame each.
    void Tap(GameObject& screen, const std::string& path, int presses = 1)
    {
        Transform* found = screen.GetTransform().Find(path);
        ASSERT_NE(found, nullptr) << path;
        // The point is taken once, before the first press. Later presses land on the same pixel
        // even when the first one has already closed or moved the widget, which is what a quick
        // double tap does.
        const Vector2 p = ScreenPointOf(found->GetGameObject());
        for (int i = 0; i < presses; ++i)
        {
            // Each queued event gets a step of its own, so one tap moves the game on twice. Tests
            // that need two calls within a single frame call the component's method instead of
            // tapping.
            Input::QueuePointerDown(p);
            game->Step();
            Input::QueuePointerUp(p);
            game->Step();
        }
    }
    static bool Shown(GameObject& screen, const std::string& path)
    {
        // A path that does not exist counts as not shown, and so does a widget whose own flag is
        // on but which sits under a hidden parent.
        Transform* found = screen.GetTransform().Find(path);
        return found != nullptr && found->GetGameObject().ActiveInHierarchy();
    }
};
} // namespace

TEST_F(ShellScreensTest, SettingsStartOnAndEachSwitchStoresAppliesAndShowsItsState)
{
    GameObject& menu = Open("UI_SettingsMenu");
    // The switch face has an On and an Off child, and the one that is active tells the state.
    EXPECT_TRUE(Shown(menu, "Container/Sound/Switch/Face/On"));
    EXPECT_FALSE(Shown(menu, "Container/Sound/Switch/Face/Off"));
    EXPECT_TRUE(Shown(menu, "Container/Vibration/Switch/Face/On"));
    EXPECT_FALSE(Shown(menu, "Container/PrivacyButton")) << "the privacy button is hidden";

    Tap(menu, "Container/Sound/Switch/Face");
    // The stored flag means "muted", so it runs opposite to the switch: 1 when sound is off, 0
    // when it is on.
    EXPECT_EQ(PlayerPrefs::GetInt("MuteToggle"), 1);
    EXPECT_EQ(MasterDecibels(), -80.0f);
    EXPECT_TRUE(Shown(menu, "Container/Sound/Switch/Face/Off"));
    Tap(menu, "Container/Sound/Switch/Face");
    EXPECT_EQ(PlayerPrefs::GetInt("MuteToggle"), 0);
    EXPECT_EQ(MasterDecibels(), 0.0f);
    EXPECT_TRUE(Shown(menu, "Container/Sound/Switch/Face/On"));

    // The event comes before the store is written, with the state the player switched to.
    std::vector<std::pair<bool, int>> seen;
    // Each entry pairs the state announced with the flag stored at that moment. `seen` is declared
    // before the connection so that it is destroyed after it, as the callback writes into it.
    Connection watch(UISettingsMenu::EventOnVibrationChange,
                     [&](bool allowed) { seen.emplace_back(allowed, PlayerPrefs::GetInt("NoVibrateToggle")); });
    Tap(menu, "Container/Vibration/Switch/Face");
    Tap(menu, "Container/Vibration/Switch/Face");
    // The first tap switches off: it announces false while the store still holds 0, then writes 1.
    // The second announces true while the store still holds 1, then writes 0.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{false, 0}, {true, 1}}));
    EXPECT_EQ(PlayerPrefs::GetInt("NoVibrateToggle"), 0);
    EXPECT_TRUE(VibrationManager::Instance()->m_CanVibrate);

    // Two presses in one frame switch once.
    auto* settings = menu.GetComponent<UISettingsMenu>();
    // Called directly because Tap steps the game between presses. The flag goes from 0 to 1 and
    // stays there; had both calls counted, it would be back at 0.
    settings->SetSoundOnOff();
    settings->SetSoundOnOff();
    EXPECT_EQ(PlayerPrefs::GetInt("MuteToggle"), 1);
    // A new frame lets the switch react again, so the next call brings the flag from 1 back to 0.
    game->Step();
    settings->SetSoundOnOff();
    EXPECT_EQ(PlayerPrefs::GetInt("MuteToggle"), 0);
}

TEST_F(ShellScreensTest, SwitchedOffSoundAndVibrationHoldAcrossARestart)
{
    TempDir data;
    // SetUp has already booted a game without this data folder, so that one is dropped before
    // booting on the folder the two runs will share.
    game.reset();
    Boot(data.Path());
    GameObject& menu = Open("UI_SettingsMenu");
    Tap(menu, "Container/Sound/Switch/Face");
    Tap(menu, "Container/Vibration/Switch/Face");
    EXPECT_FALSE(VibrationManager::Instance()->m_CanVibrate);
    // The first game is shut down and destroyed before the second boot, so the two runs do not
    // overlap and the data folder is what links them.
    game->Runtime().Shutdown();
    game.reset();

    Boot(data.Path()); // the same data folder: a restart
    EXPECT_EQ(MasterDecibels(), -80.0f) << "the audio manager starts muted";
    EXPECT_FALSE(VibrationManager::Instance()->m_CanVibrate);
    // Drops any requests made so far, so that the check below concerns the game start event alone.
    Haptics::Current().ClearRequests();
    GameManager::onGameStart.Raise(); // the vibration manager's own moment for a haptic
    EXPECT_TRUE(Haptics::Current().Requests().empty()) << "a haptic played with vibration switched off";
    GameObject& again = Open("UI_SettingsMenu");
    EXPECT_TRUE(Shown(again, "Container/Sound/Switch/Face/Off"));
    EXPECT_TRUE(Shown(again, "Container/Vibration/Switch/Face/Off"));
}

TEST_F(ShellScreensTest, ClosingSettingsTwiceInAFrameReturnsItOnceAndOpensOneMainMenu)
{
    // The settings screen replaces the main menu while it is open.
    if (GameObject* mainMenu = UIScreenOpener::FindOpen("UI_MainMenu"))
    {
        ObjectPool::Instance()->ReturnItemToPool(mainMenu);
    }
    // Gives the returned menu time to go away. The count must be 0 here, otherwise the single main
    // menu found after closing would not prove that closing opened it.
    game->Step(30);
    ASSERT_EQ(OpenCount("UI_MainMenu"), 0);
    GameObject& menu = Open("UI_SettingsMenu");
    auto* settings = menu.GetComponent<UISettingsMenu>();
    // No step runs between these three calls, so they fall in the same frame, while the screen is
    // still on its way out.
    settings->CloseMenu();
    settings->CloseMenu();
    settings->LoadCheatMenu(); // pressed while closing: nothing opens
    game->Step(60);
    EXPECT_EQ(OpenCount("UI_SettingsMenu"), 0);
    EXPECT_EQ(OpenCount("UI_MainMenu"), 1);
    EXPECT_EQ(OpenCount("UI_CheatMenu"), 0);

    // A screen asked for while it is open is not opened a second time.
    GameObject& first = Open("UI_SettingsMenu");
    // Starts as false, so a true afterwards can only have been set by the opener.
    bool alreadyOpen = false;
    EXPECT_EQ(UIScreenOpener::Open("UI_SettingsMenu", &alreadyOpen), &first);
    EXPECT_TRUE(alreadyOpen);
    EXPECT_EQ(OpenCount("UI_SettingsMenu"), 1);
}

TEST_F(ShellScreensTest, DebugEntriesParseWholeNumbersOnly)
{
    struct Case
    {
        const char* text;
        // Empty means the text is refused. The table accepts surrounding spaces and a single sign,
        // and refuses trailing letters, a space after the sign and a value one past the int32
        // maximum. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an
        // int, so putting a minus before it would not give an int either.
        std::optional<std::int32_t> value;
    };
    // clang-format off
    const Case cases[] = {
        {"12", 12}, {" -5 ", -5}, {"+7", 7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"12a", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt}, {"2147483648", std::nullopt},
        {"1.5", std::nullopt}, {"+-3", std::nullopt}, {"0x10", std::nullopt}, {"- 4", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // The quotes in the message keep the empty and the blank cases visible when one fails.
        EXPECT_EQ(UICheatMenu::ParseInt32(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST_F(ShellScreensTest, DebugMenuSetsTheHighScoreAndCashAndIgnoresBadEntries)
{
    GameObject& menuObj = Open("UI_CheatMenu");
    auto* menu = menuObj.GetComponent<UICheatMenu>();
    // A known balance to compare with: a parser that stopped at the letter in "12a" would set 12,
    // so finding 300 shows that the entry was refused as a whole.
    VirtualStorage::SetItemBalance("Cash", 300, true);

    menu->currencyField->SetText("12a");
    Tap(menuObj, "Container/Cash/Apply/Face");
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 300);
    menu->currencyField->SetText("4500");
    Tap(menuObj, "Container/Cash/Apply/Face");
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 4500);
    // Unlike "12a", this is a valid whole number, so it is applied and then held at 0 instead of
    // leaving the 4500 in place.
    menu->SetCurrency("-5");
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 0) << "balances never go below 0";

    menu->highscoreField->SetText("777");
    Tap(menuObj, "Container/HighScore/Apply/Face");
    EXPECT_EQ(GameStatistics::Instance()->GetStatValue(GameStatistics::HIGHSCORE), 777);
    menu->SetHighscore("x");
    EXPECT_EQ(GameStatistics::Instance()->GetStatValue(GameStatistics::HIGHSCORE), 777);
}

TEST_F(ShellScreensTest, DebugMenuListsEveryPooledScreenAndOpensEachOnce)
{
    GameObject& menuObj = Open("UI_CheatMenu");
    Transform* list = menuObj.GetTransform().Find("Container/Screens");
    ASSERT_NE(list, nullptr);
    for (const std::string& path : ShellScreenPaths())
    {
        // Keeps what follows the last slash, so "a/b/UI_X" gives "UI_X". With no slash, rfind
        // returns npos, adding 1 wraps to 0, and the whole path is kept.
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name != "UI_CheatMenu" && name != "UI_ControlHint") // the hint over play is not a screen
        {
            EXPECT_NE(list->Find(name), nullptr) << name << " is not listed";
        }
    }
    EXPECT_NE(list->Find("UI_MainMenu"), nullptr) << "screens of other parts are listed too";
    game->Step(); // the grid lays the buttons out
    // The second press hits the same pixel after the first has already asked for the screen, so it
    // must neither open a second copy nor disturb the one that is opening.
    Tap(menuObj, "Container/Screens/UI_OfflineGemsMenu", 2);
    game->Step(60);
    EXPECT_EQ(OpenCount("UI_OfflineGemsMenu"), 1);
    EXPECT_EQ(OpenCount("UI_CheatMenu"), 0) << "the debug menu makes way for the screen it opens";
    // Asking again for a screen that is already open hands back a screen of that name without
    // adding another, while an unknown name gives null.
    EXPECT_EQ(UICheatMenu::ShowScreen("UI_OfflineGemsMenu")->GetName(), "UI_OfflineGemsMenu");
    EXPECT_EQ(OpenCount("UI_OfflineGemsMenu"), 1);
    EXPECT_EQ(UICheatMenu::ShowScreen("UI_NoSuchScreen"), nullptr);
}

TEST_F(ShellScreensTest, DebugMenuJumpsToALevel)
{
    GameObject& menuObj = Open("UI_CheatMenu");
    auto* menu = menuObj.GetComponent<UICheatMenu>();
    // Called directly with text, like the field's Apply button would pass it. The current level
    // staying at 1 shows the entry was refused.
    menu->JumpToLevel("0"); // not a level: nothing loads
    EXPECT_EQ(GameDataManager::Instance()->GetCurrLevel(), 1);
    menu->levelField->SetText("4");
    Tap(menuObj, "Container/Level/Apply/Face");
    game->Step(5);
    ASSERT_TRUE(game->BootToMainLevel());
    // The level in play and the level kept in the player's data are separate values, and the jump
    // has to move both to 4.
    EXPECT_EQ(CurrentGame::level, 4);
    EXPECT_EQ(GameDataManager::Instance()->GetCurrLevel(), 4);
}

TEST_F(ShellScreensTest, OfflineRewardShowsItsAmountAndCollectsOnceThenCloses)
{
    // `earned` is the text shown before collecting and `after` the one shown once collected. 25
    // turns into "+25" and 0 into "+0", while -3 shows just a minus sign with no number.
    struct Case
    {
        int amount;
        const char* earned;
        const char* after;
    };
    for (const Case c : {Case{25, "25", "+25"}, Case{0, "0", "+0"}, Case{-3, "-3", "-"}})
    {
        GameObject* screen = UIScreenOpener::Open("UI_OfflineGemsRewardMenu");
        ASSERT_NE(screen, nullptr);
        auto* menu = screen->GetComponent<UIOfflineGemsRewardMenu>();
        int collected = 0;
        // The callback counts collections in a local of this round, so each amount starts again
        // from 0.
        menu->Initialize(c.amount, [&] { ++collected; });
        WaitOpen(*screen);
        EXPECT_EQ(menu->GemsEarnedText->text, c.earned);
        EXPECT_TRUE(Shown(*screen, "Container/CollectButton"));
        EXPECT_FALSE(Shown(*screen, "Container/AfterCollect"));
        // The burst from the previous round may still be playing. Unless it has gone first, the
        // count of 1 expected after the tap would come out as 2 in the second and third rounds.
        ASSERT_TRUE(game->StepUntil([] { return OpenCount("UI_VirtualCurrencyReward") == 0; }, 600));
        Tap(*screen, "Container/CollectButton/Face");
        EXPECT_EQ(collected, 1) << c.amount;
        EXPECT_EQ(OpenCount("UI_VirtualCurrencyReward"), 1) << "the reward burst shows the collection";
        for (auto& ref : ObjectPool::Instance()->poolItemReferences)
        {
            if (ref && ref->GetName() == "UI_VirtualCurrencyReward" && ref->ActiveSelf())
            {
                EXPECT_EQ(ref->GetComponent<UIVirtualCurrencyReward>()->Currency(), "Gems") << "gems, not cash";
            }
        }
        EXPECT_EQ(menu->AfterCollectAmtDisplayText->text, c.after);
        // A second collect on a menu that has already paid out must not run the callback again.
        menu->CollectReward();
        EXPECT_EQ(collected, 1);
        game->Step(60);
        EXPECT_EQ(OpenCount("UI_OfflineGemsRewardMenu"), 0) << "the menu closes once collected";
    }
}

TEST_F(ShellScreensTest, OfflineEarningsShowTheRateAndPulseAfterHalfASecond)
{
    GameObject& screen = Open("UI_OfflineGemsMenu");
    auto* menu = screen.GetComponent<UIOfflineGemsMenu>();
    EXPECT_EQ(menu->CurrentGemsPerHourText->text, "0");
    EXPECT_EQ(menu->UpgradeCurrentGPH->text, "0");
    menu->Upgrade(); // starts the pulse over at a known frame
    Transform& rate = menu->CurrentGemsPerHourText->GetGameObject().GetTransform();
    // Measured from the Upgrade call: nothing has moved at 0.4 s, the scale is 1.2 and the
    // indicator opaque at 1.0 s, and both are back at rest by 1.6 s. The resting values are
    // compared closely, while the top has a tolerance because a frame need not fall exactly on the
    // peak.
    game->Step(Frames(0.4));
    EXPECT_FLOAT_EQ(rate.GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(menu->CurrentIndicator->GetAlpha(), 0.0f);
    game->Step(Frames(0.6)); // 1.0 s: the top of the pulse
    EXPECT_NEAR(rate.GetLocalScale().x, 1.2f, 0.01f);
    EXPECT_NEAR(menu->CurrentIndicator->GetAlpha(), 1.0f, 0.05f);
    game->Step(Frames(0.6)); // 1.6 s: back
    EXPECT_FLOAT_EQ(rate.GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(menu->CurrentIndicator->GetAlpha(), 0.0f);
}

TEST_F(ShellScreensTest, TutorialPathShowsOnLevelsOneToFiveUntilThePlayerDraws)
{
    // The level carries its road as the tutorial path.
    auto* marker = FindObjectOfType<TutorialSpline>();
    ASSERT_NE(marker, nullptr) << "the level has no tutorial path";
    Spline* spline = marker->MainSpline.Get();
    ASSERT_NE(spline, nullptr);
    EXPECT_GE(spline->PointCount(), 2);
    std::vector<std::pair<Spline*, bool>> seen;
    Connection watch(TutorialSpline::onTutorialSplineActive,
                     [&](Spline* s, bool active) { seen.emplace_back(s, active); });
    // The first level, the last one with the path, and the first one without it. The level number
    // is set and the events are raised by hand, so no level is loaded.
    for (int level : {1, 5, 6})
    {
        seen.clear();
        CurrentGame::level = level;
        GameManager::onGameStart.Raise();
        PlayerController::onNewPathStarted.Raise();
        // Levels 1 and 5 expect a show at game start and a hide once the player draws. Level 6
        // expects neither, so a path that was not shown sends no hide event.
        const auto expected = level <= 5 ? std::vector<std::pair<Spline*, bool>>{{spline, true}, {spline, false}}
                                         : std::vector<std::pair<Spline*, bool>>{};
        EXPECT_EQ(seen, expected) << "level " << level;
    }
    // The level goes back to 1, where an enabled marker would announce the path, so silence here
    // comes from the disabling and not from the level number.
    marker->GetGameObject().SetActive(false);
    CurrentGame::level = 1;
    seen.clear();
    GameManager::onGameStart.Raise();
    EXPECT_TRUE(seen.empty()) << "a disabled marker still listens";
}

TEST_F(ShellScreensTest, ATapStepCompletesOnTheFirstTouchAnywhereOnce)
{
    GameObject* step = UIScreenOpener::Open("UI_TutorialHelper");
    ASSERT_NE(step, nullptr);
    auto* helper = step->GetComponentInChildren<UITutorialHelper>();
    ASSERT_NE(helper, nullptr);
    int completed = 0;
    helper->Initialize([&] { ++completed; });
    WaitOpen(*step);
    const Vector2 corner{40, 60}; // far from any widget on the step
    Input::QueuePointerDown(corner);
    game->Step();
    EXPECT_TRUE(ui::EventSystem::IsTouchConsumed()) << "the touch reached the game";
    // The release and a second press are queued together, so the second touch arrives right after
    // the step has completed. The count must still be 1.
    Input::QueuePointerUp(corner);
    Input::QueuePointerDown(corner);
    game->Step();
    Input::QueuePointerUp(corner);
    game->Step(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(OpenCount("UI_TutorialHelper"), 0);

    // A swipe step ignores touches; this game reports no swipes.
    helper->type = TutorialType::SwipeUp;
    // Reuses the same helper object although its screen has closed, and calls the touch handler
    // directly. The count staying at 1 shows that neither Initialize nor the touch completed the
    // swipe step.
    helper->Initialize([&] { ++completed; });
    helper->OnPointerDown({});
    EXPECT_EQ(completed, 1);
    // The helper belongs to a pooled screen, so its type is put back for whoever is handed that
    // instance next.
    helper->type = TutorialType::Tap;
}

TEST_F(ShellScreensTest, TapHintBlinksOnItsRhythm)
{
    GameObject* canvas = MakeCanvas();
    UITapHint* hint = nullptr;
    GameObject* icon = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   icon = MakeWidget(
                       &go, [](GameObject& i) { i.AddComponent<ui::Image>(); }, "Icon");
                   hint = go.AddComponent<UITapHint>();
                   hint->targetIcon = icon->GetComponent<ui::Image>();
                   hint->delay = 1.0f;
                   hint->onTime = 0.5f;
               });
    // Sampled every 0.25 s for 6 s: shown in [1, 1.5), [3, 3.5), [5, 5.5).
    std::string timeline;
    // The icon is read before each step, so character i stands for i * 0.25 s. Characters 4 and 5
    // are 1.0 s and 1.25 s, both shown, and character 6 is 1.5 s, hidden again. The next show
    // starts at character 12, which is 3.0 s.
    for (int i = 0; i < 24; ++i)
    {
        timeline += icon->ActiveSelf() ? '#' : '.';
        game->Step(Frames(0.25));
    }
    EXPECT_EQ(timeline, "....##......##......##..");
    // Enabled again it starts over from its delay, icon hidden.
    hint->GetGameObject().SetActive(false);
    hint->GetGameObject().SetActive(true);
    EXPECT_FALSE(icon->ActiveSelf());
    // 1.1 s falls inside the first shown stretch, from 1.0 s to 1.5 s after enabling.
    game->Step(Frames(1.1));
    EXPECT_TRUE(icon->ActiveSelf());
}

TEST_F(ShellScreensTest, TutorialScreenPlaysItsClipOnceItIsPrepared)
{
    GameObject& screen = Open("UI_Tutorial");
    auto* tutorial = screen.GetComponent<UITutorial>();
    ASSERT_TRUE(tutorial->rawImg->texture) << "the prepared clip is not shown";
    ASSERT_TRUE(tutorial->videoPlayer->IsPlaying());
    // Both the version and a copy of the pixels are kept, because they catch different failures: a
    // clip that stops updating its texture leaves the version alone, while one that redraws the
    // same picture raises the version without changing a pixel.
    const std::uint64_t version = tutorial->rawImg->texture->Version();
    const std::vector<std::uint8_t> before = tutorial->rawImg->texture->Pixels().rgba;
    game->Step(Frames(1.0));
    EXPECT_GT(tutorial->rawImg->texture->Version(), version);
    EXPECT_NE(tutorial->rawImg->texture->Pixels().rgba, before) << "the clip does not move";
    tutorial->CloseMenu();
    tutorial->CloseMenu();
    game->Step(60);
    EXPECT_EQ(OpenCount("UI_Tutorial"), 0);

    // A clip that never becomes prepared leaves the picture empty, and the screen keeps checking.
    GameObject* again = UIScreenOpener::Open("UI_Tutorial");
    ASSERT_NE(again, nullptr);
    auto* second = again->GetComponent<UITutorial>();
    // The clip and picture are swapped while the screen is inactive, so activating it again starts
    // from an empty picture and the new clip.
    again->SetActive(false);
    second->rawImg->texture = nullptr;
    second->videoPlayer = std::make_shared<TutorialClip>(0, 0);
    again->SetActive(true);
    game->Step(30);
    EXPECT_FALSE(second->rawImg->texture);
    EXPECT_FALSE(second->videoPlayer->IsPlaying());
}

TEST_F(ShellScreensTest, ControlHintShowsFirstThenComesBackAfterFiveIdleSeconds)
{
    // Opened without WaitOpen, since the steps that runs would use up part of the 3.5 s being
    // measured.
    GameObject* screen = UIScreenOpener::Open("UI_ControlHint");
    ASSERT_NE(screen, nullptr);
    auto* hint = screen->GetComponent<UIControlHint>();
    EXPECT_TRUE(hint->HintObj->ActiveSelf());
    // Time since opening: 3.4 s is still shown and 3.6 s is hidden. The idle count runs from the
    // hiding at 3.5 s, so the hint is due at 8.5 s: still hidden at 8.4 s, back at 8.8 s.
    game->Step(Frames(3.4));
    EXPECT_TRUE(hint->HintObj->ActiveSelf());
    game->Step(Frames(0.2));
    EXPECT_FALSE(hint->HintObj->ActiveSelf()) << "hidden after its first 3.5 s";
    game->Step(Frames(4.8));
    EXPECT_FALSE(hint->HintObj->ActiveSelf());
    game->Step(Frames(0.4));
    EXPECT_TRUE(hint->HintObj->ActiveSelf()) << "back after 5 idle seconds";
    // The input handlers are called directly, so no real touch is needed on the road. A touch
    // hides the hint at once, and the idle time is counted afresh from its end.
    hint->PlayerController_onInputStarted();
    EXPECT_FALSE(hint->HintObj->ActiveSelf());
    hint->PlayerController_onInputEnded();
    game->Step(Frames(4.0));
    EXPECT_FALSE(hint->HintObj->ActiveSelf());
    game->Step(Frames(1.2)); // 5.2 idle seconds since the touch ended
    ASSERT_TRUE(hint->HintObj->ActiveSelf());
    // The unchecked variant is used because the hint must not be what a touch finds here, which is
    // exactly what ScreenPointOf would demand. The point is the centre of the label's parent.
    const Vector2 p = ScreenPointOfAny(*hint->HintObj->GetTransform().Find("Label")->GetGameObject().GetParent());
    GameObject* hit = ui::EventSystem::Raycast(p);
    // Finding nothing is fine, and so is finding a widget of another screen, as long as no parent
    // of it carries the hint.
    EXPECT_TRUE(hit == nullptr || hit->GetComponentInParent<UIControlHint>() == nullptr)
        << "the hint takes touches meant for the road";
}

TEST_F(ShellScreensTest, IconsAreDrawnAtTheirSizeAndAMissingOneShowsNothing)
{
    GameObject* canvas = MakeCanvas();
    ui::Image* small = PrefabParts::IconImage(*canvas, "Gem", {0, 0}, 60);
    ui::Image* large = PrefabParts::IconImage(*canvas, "Gem", {0, 0}, 300);
    ui::Image* missing = PrefabParts::IconImage(*canvas, "NoSuchIcon", {0, 0}, 120);
    // Stops the test here when a picture is missing, because the width checks below read through
    // both textures.
    ASSERT_TRUE(small->texture && large->texture);
    // The picture is chosen by the size asked for: an icon shown at 60 gets one 96 wide, and one
    // shown at 300 needs at least 300, so neither is scaled up.
    EXPECT_EQ(small->texture->Width(), 96);
    EXPECT_GE(large->texture->Width(), 300) << "a large icon is stretched from a small picture";
    EXPECT_FALSE(missing->texture);
    EXPECT_FALSE(missing->IsEnabled()) << "a missing icon would show as a plain white box";
}
