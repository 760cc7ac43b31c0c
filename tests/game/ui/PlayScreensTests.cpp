// The play screens on the booted game, tapped through the real touch routing: the main menu the
// game opens (level, balance, play starting the level and closing the menu, the upgrade buttons'
// colours, prices, "MAX" and purchases), the in-game display (score, obstacle flash, closing at
// the session end), the score screen (texts, the opening timer, NEXT and RETRY, one press only)
// and the retry screen; the menu's and the reward burst's buttons acting once however often or late
// they are pressed.
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/crowd/IncrementalManager.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/PlayerController.h"
#include "game/framework/GameTags.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/VirtualStorage.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/session/ScoringSystem.h"
#include "game/ui/IVirtualCurrencyRewardScreen.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/play/UICoinDynamic.h"
#include "game/ui/play/UIGameOver.h"
#include "game/ui/play/UIMainGame.h"
#include "game/ui/play/UIMainMenu.h"
#include "game/ui/play/UIScoreCoins.h"
#include "game/ui/play/UIUpgradeButton.h"
#include "game/ui/play/UIVirtualCurrencyReward.h"
#include "tests/game/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using QAVVirtualStorage::VirtualStorage;
using testing_support::GameHarness;

namespace
{
class PlayScreensTest : public ::testing::Test
{
protected:
    GameHarness game;

    void SetUp() override { ASSERT_TRUE(game.BootToMainLevel()); }

    /// The active, handed-out instance of the pool item `name`, or null.
    GameObject* Active(const std::string& name)
    {
        for (auto& ref : ObjectPool::Instance()->poolItemReferences)
        {
            if (ref && ref->GetName() == name && ref->ActiveSelf() && !ObjectPool::Instance()->IsInFreeSet(ref.Get()))
            {
                return ref.Get();
            }
        }
        return nullptr;
    }
    /// Steps until the screen's opening animation has ended.
    void WaitOpen(GameObject& screen)
    {
        auto* anim = screen.GetComponent<UIAnimator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(game.StepUntil([anim] { return anim->IsOpen(); }, 120)) << screen.GetName();
    }
    /// Takes `name` from the pool as the game manager does, and waits until it is open.
    GameObject& Open(const char* name)
    {
        GameObject* screen = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, name);
        EXPECT_NE(screen, nullptr) << name;
        WaitOpen(*screen);
        return *screen;
    }
    /// The screen pixel at the centre of `widget` (every rectangle here is anchored at its parent's
    /// centre), checked to be where the touch routing finds `widget` itself.
    Vector2 ScreenPointOf(GameObject& widget)
    {
        Vector2 offset{0, 0};
        ui::Canvas* canvas = nullptr;
        for (Transform* t = &widget.GetTransform(); t != nullptr; t = t->GetParent())
        {
            if ((canvas = t->GetGameObject().GetComponent<ui::Canvas>()) != nullptr)
            {
                break;
            }
            offset += t->GetGameObject().GetComponent<ui::RectTransform>()->anchoredPosition;
        }
        EXPECT_NE(canvas, nullptr);
        const Vector2 point = (canvas->Size() * 0.5f + offset) * canvas->ScaleFactor();
        EXPECT_EQ(ui::EventSystem::Raycast(point), &widget) << widget.GetName() << " is not what a touch finds there";
        return point;
    }
    /// A tap on the face of the button found at `path` under `screen` (down, a frame, up, a frame).
    void Tap(GameObject& screen, const std::string& path)
    {
        Transform* found = screen.GetTransform().Find(path);
        ASSERT_NE(found, nullptr) << path;
        const Vector2 p = ScreenPointOf(found->GetGameObject());
        Input::QueuePointerDown(p);
        game.Step();
        EXPECT_TRUE(ui::EventSystem::IsTouchConsumed()) << path << ": the touch would reach the game";
        Input::QueuePointerUp(p);
        game.Step();
    }
    static std::string TextAt(GameObject& screen, const std::string& path)
    {
        Transform* found = screen.GetTransform().Find(path);
        return found ? found->GetGameObject().GetComponent<ui::Text>()->text : "<missing " + path + ">";
    }
    static void SetCash(int64_t amount) { VirtualStorage::SetItemBalance("Cash", amount, true); }
    static int64_t Cash() { return VirtualStorage::GetItemBalance("Cash"); }
};

struct Counter
{
    int count = 0;
};
} // namespace

TEST_F(PlayScreensTest, TheMenuShowsTheLevelAndBalanceAndPlayStartsTheLevelWithoutStartingAPath)
{
    CurrentGame::level = 3; // as the game manager sets it before it opens the menu
    GameObject* menu = Active("UI_MainMenu");
    ASSERT_NE(menu, nullptr) << "the game manager opens the menu when the main level loads";
    menu->GetComponent<UIMainMenu>()->Initialize();
    WaitOpen(*menu);
    SetCash(1234);
    game.Step(60); // the balance counts up to the new value
    EXPECT_EQ(TextAt(*menu, "Level"), "LEVEL 3");
    EXPECT_EQ(TextAt(*menu, "Cash/Amount"), "1234");

    int starts = 0, paths = 0;
    Connection started(GameManager::onGameStart, [&] { ++starts; });
    Connection path(PlayerController::onNewPathStarted, [&] { ++paths; });
    Tap(*menu, "PlayPulse/PlayButton/Face");
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(GameManager::Instance()->isGameInProgress);
    game.Step(30); // past the drawing's 0.25 s start delay and the menu's closing fade
    EXPECT_EQ(paths, 0) << "the tap on PLAY drew a path";
    EXPECT_EQ(Active("UI_MainMenu"), nullptr) << "the menu returned itself to the pool";
    GameObject* hud = Active("UI_MainGame");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(TextAt(*hud, "Level"), "LEVEL 3");
    EXPECT_EQ(TextAt(*hud, "Scores/Score/Amount"), "0");
}

TEST_F(PlayScreensTest, UpgradeButtonsAreColouredExactlyWhenAffordableAndMaxShowsMax)
{
    GameObject* menu = Active("UI_MainMenu");
    ASSERT_NE(menu, nullptr);
    WaitOpen(*menu);
    IncrementalManager* upgrades = IncrementalManager::Instance();
    auto& buttons = menu->GetComponent<UIMainMenu>()->upgradeButtons;
    ASSERT_EQ(buttons.size(), 3u);
    for (auto& b : buttons)
    {
        const int price = upgrades->GetNextUpgradeCostFor(b->Type);
        for (int64_t cash : {int64_t(price) - 1, int64_t(price), int64_t(price) + 500})
        {
            SetCash(cash);
            b->Refresh();
            const bool affordable = cash >= price;
            EXPECT_EQ(b->UpgradeBtn->interactable, affordable) << b->TitleText->text << " with " << cash;
            EXPECT_EQ(b->AvailableFX->ActiveSelf(), affordable);
            const Color expected =
                affordable ? upgrades->GetColorForUpgrade(b->Type) : UIUpgradeButton::kUnavailableColor;
            EXPECT_EQ(b->UpgradeBtnImg->color, expected) << b->TitleText->text << " with " << cash;
            EXPECT_EQ(b->UpgradeAmtText->text, std::to_string(price));
            EXPECT_EQ(b->TitleText->text, upgrades->GetUpgradeTextFor(b->Type));
        }
    }

    // At its maximum an upgrade shows "MAX", grey and off, whatever the balance; a tap buys nothing.
    UIUpgradeButton& start = *buttons[0];
    ASSERT_EQ(start.Type, UpgradeType::CharactersStart);
    GameDataManager::Instance()->GetGameUpgradesData()->CharactersStartLevel =
        upgrades->GetCharactersStartAsset()->MaxLevel;
    SetCash(1000000);
    start.Refresh();
    EXPECT_EQ(start.UpgradeAmtText->text, "MAX");
    EXPECT_FALSE(start.CostIcon->ActiveSelf());
    EXPECT_FALSE(start.UpgradeBtn->interactable);
    EXPECT_EQ(start.UpgradeBtnImg->color, UIUpgradeButton::kUnavailableColor);
    Tap(*menu, "Upgrades/Upgrade_CharactersStart/Face");
    EXPECT_EQ(Cash(), 1000000);
}

TEST_F(PlayScreensTest, ATapBuysOneLevelRefreshingItAtOnceAndTheOthersAQuarterSecondLater)
{
    GameObject* menu = Active("UI_MainMenu");
    ASSERT_NE(menu, nullptr);
    WaitOpen(*menu);
    IncrementalManager* upgrades = IncrementalManager::Instance();
    auto& buttons = menu->GetComponent<UIMainMenu>()->upgradeButtons;
    UIUpgradeButton& earnings = *buttons[2];
    UIUpgradeButton& start = *buttons[0];
    const int earningsPrice = upgrades->GetNextUpgradeCostFor(UpgradeType::Earnings);
    const int startPrice = upgrades->GetNextUpgradeCostFor(UpgradeType::CharactersStart);
    // Enough for both before, not for the start crowd after buying earnings.
    const int64_t cash = earningsPrice + startPrice - 1;
    ASSERT_GE(cash, startPrice);
    SetCash(cash);
    for (auto& b : buttons)
    {
        b->Refresh();
    }
    ASSERT_TRUE(start.UpgradeBtn->interactable);
    const int levelBefore = upgrades->GetCurrUpgradeLevelFor(UpgradeType::Earnings);
    std::vector<UpgradeType> bought;
    Connection sold(IncrementalManager::onUpgradeType, [&](UpgradeType t) { bought.push_back(t); });

    Tap(*menu, "Upgrades/Upgrade_Earnings/Face");
    EXPECT_EQ(bought, std::vector<UpgradeType>{UpgradeType::Earnings});
    EXPECT_EQ(Cash(), cash - earningsPrice);
    EXPECT_EQ(upgrades->GetCurrUpgradeLevelFor(UpgradeType::Earnings), levelBefore + 1);
    EXPECT_EQ(earnings.UpgradeAmtText->text, std::to_string(upgrades->GetNextUpgradeCostFor(UpgradeType::Earnings)));
    EXPECT_EQ(earnings.TitleText->text, upgrades->GetUpgradeTextFor(UpgradeType::Earnings));
    EXPECT_TRUE(start.UpgradeBtn->interactable) << "the other buttons wait a quarter second";
    game.Step(Frames(0.3));
    EXPECT_FALSE(start.UpgradeBtn->interactable);
    EXPECT_EQ(start.UpgradeBtnImg->color, UIUpgradeButton::kUnavailableColor);

    // The grey button takes the tap (it never reaches the game) and buys nothing.
    Tap(*menu, "Upgrades/Upgrade_CharactersStart/Face");
    EXPECT_EQ(bought.size(), 1u);
    EXPECT_EQ(Cash(), cash - earningsPrice);
}

TEST_F(PlayScreensTest, TheDisplayShowsTheScoreFlashesOnAHitAndClosesWhenTheSessionEnds)
{
    GameManager::Instance()->StartGame();
    GameObject* hud = Active("UI_MainGame");
    ASSERT_NE(hud, nullptr);
    WaitOpen(*hud);
    auto* display = hud->GetComponent<UIMainGame>();
    EXPECT_FALSE(display->ScoresObj->ActiveSelf()) << "hidden until the first arrival";
    ScoringSystem::Instance()->IncreaseScore(42, false, false);
    EXPECT_EQ(display->ScoreText->text, "42");
    PathManager::onCharacterReachedDestination.Raise(Vector3(0, 0, 30));
    EXPECT_TRUE(display->ScoresObj->ActiveSelf());

    PathManager::onCharacterHitObstacle.Raise(Vector3(0, 0, 10));
    game.Step();
    EXPECT_TRUE(display->FXPanel->GetGameObject().ActiveSelf());
    EXPECT_GT(display->FXPanelCG->GetAlpha(), 0.9f);
    EXPECT_FALSE(display->FXPanelCG->blocksRaycasts) << "the flash must not take the drawing's touches";
    game.Step(Frames(0.35));
    EXPECT_EQ(display->FXPanelCG->GetAlpha(), 0.0f);

    GameManager::onGameEnd.Raise();
    game.Step(Frames(0.3));
    EXPECT_EQ(Active("UI_MainGame"), nullptr);
}

TEST_F(PlayScreensTest, TheScoreScreenShowsItsDetailsRunsItsTimerAndNextOrRetryLoadsOnce)
{
    struct Case
    {
        const char* button;
        bool replays; // RETRY puts the saved level back; NEXT keeps the advanced one
    };
    for (const Case c : {Case{"NextButton/Face", false}, Case{"RetryButton/Face", true}})
    {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(game.StepUntil([&] { return Active("UI_MainMenu") != nullptr; }, 600));
        CurrentGame::level = 3;
        GameDataManager::Instance()->GetPlayerData()->Level = 4; // as after the win of level 3

        int completed = 0;
        ScoreCoinsDetails details;
        details.ScoreText = "Level 3";
        details.CoinsText = "120";
        details.isBest = true;
        details.onAnimCompleteCB = [&] { ++completed; };
        GameObject* screen = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_ScoreCoins");
        ASSERT_NE(screen, nullptr);
        screen->GetComponent<IScoreCoinsScreen>()->StartScreen(details, false);
        EXPECT_EQ(TextAt(*screen, "Container/Title"), "Level 3");
        EXPECT_EQ(TextAt(*screen, "Container/Amount"), "120");
        EXPECT_TRUE(screen->GetTransform().Find("Container/NewBest")->GetGameObject().ActiveSelf());
        game.Step(Frames(1.70));
        EXPECT_EQ(completed, 0);
        game.Step(Frames(0.1));
        EXPECT_EQ(completed, 1) << "the opening timer ends 1.75 s after the screen opens";

        std::vector<std::string> loads;
        Connection loading(LevelLoader::beforeLevelLoad, [&](std::string scene) { loads.push_back(scene); });
        Transform* face = screen->GetTransform().Find(std::string("Container/") + c.button);
        ASSERT_NE(face, nullptr);
        const Vector2 p = ScreenPointOf(face->GetGameObject());
        for (int tap = 0; tap < 2; ++tap) // a second tap while the level loads does nothing
        {
            Input::QueuePointerDown(p);
            game.Step();
            Input::QueuePointerUp(p);
            game.Step();
        }
        EXPECT_EQ(loads, std::vector<std::string>{"MainLevel"});
        EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->Level, c.replays ? 3 : 4);
        ASSERT_TRUE(game.StepUntil([&] { return Active("UI_ScoreCoins") == nullptr; }, 600))
            << "the reload takes the screen back";
        EXPECT_FALSE(screen->GetTransform().Find("Container/Title")->GetGameObject().ActiveSelf())
            << "a returned panel hides its labels";
    }
}

TEST_F(PlayScreensTest, TheRetryScreenShowsItsTextAndReloadsTheLevel)
{
    GameManager::Instance()->StartGame();
    game.Step(30);
    GameManager::Instance()->EndGame(false); // what the crowd manager does when the crowd is lost
    GameObject* screen = Active("UI_GameOver");
    ASSERT_NE(screen, nullptr);
    WaitOpen(*screen);
    EXPECT_EQ(Active("UI_MainGame"), nullptr);
    EXPECT_EQ(TextAt(*screen, "Container/RetryButton/Face/Label"), "RETRY");
    std::vector<std::string> loads;
    Connection loading(LevelLoader::beforeLevelLoad, [&](std::string scene) { loads.push_back(scene); });
    const Vector2 p = ScreenPointOf(screen->GetTransform().Find("Container/RetryButton/Face")->GetGameObject());
    for (int tap = 0; tap < 2; ++tap) // a second tap while the level loads does nothing
    {
        Input::QueuePointerDown(p);
        game.Step();
        Input::QueuePointerUp(p);
        game.Step();
    }
    EXPECT_EQ(loads, std::vector<std::string>{"MainLevel"});
    ASSERT_TRUE(game.StepUntil([&] { return Active("UI_MainMenu") != nullptr; }, 600)) << "the level comes back";
}

TEST_F(PlayScreensTest, TheMenusButtonsActOnceWhenPressedTwiceInAFrameOrWhileItCloses)
{
    int starts = 0;
    Connection started(GameManager::onGameStart, [&] { ++starts; });
    auto count = [this](const char* name)
    {
        int n = 0;
        for (auto& ref : ObjectPool::Instance()->poolItemReferences)
        {
            n += ref && ref->GetName() == name && ref->ActiveSelf() && !ObjectPool::Instance()->IsInFreeSet(ref.Get());
        }
        return n;
    };
    GameObject* menuObj = Active("UI_MainMenu");
    ASSERT_NE(menuObj, nullptr);
    WaitOpen(*menuObj);
    auto* menu = menuObj->GetComponent<UIMainMenu>();
    menu->OpenSettingsMenu();
    menu->OpenSettingsMenu();
    menu->PlayGame(); // pressed while the menu makes way for the settings
    game.Step(60);
    EXPECT_EQ(count("UI_SettingsMenu"), 1);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(count("UI_MainGame"), 0);
    EXPECT_EQ(count("UI_MainMenu"), 0);

    ObjectPool::Instance()->ReturnItemToPool(Active("UI_SettingsMenu"));
    game.Step(30);
    GameObject& again = Open("UI_MainMenu");
    menu = again.GetComponent<UIMainMenu>();
    menu->Initialize();
    menu->PlayGame();
    menu->PlayGame();
    menu->OpenSettingsMenu(); // pressed while the menu closes for play
    game.Step(60);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(count("UI_MainGame"), 1);
    EXPECT_EQ(count("UI_SettingsMenu"), 0);
    EXPECT_EQ(count("UI_MainMenu"), 0);
}

TEST_F(PlayScreensTest, TheRewardBurstShowsTheCurrencyItIsGiven)
{
    SetCash(100);
    GameObject* item = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_VirtualCurrencyReward");
    ASSERT_NE(item, nullptr);
    auto* burst = item->GetComponent<UIVirtualCurrencyReward>();
    ASSERT_NE(burst, nullptr);
    ASSERT_TRUE(burst->CashIcon && burst->GemIcon && burst->AmountIcon && burst->BalanceIcon);
    struct Case
    {
        const char* currency;
        const char* startsAt; // the balance less the amount, which the granter has already paid
        const char* endsAt;
        std::shared_ptr<Texture> UIVirtualCurrencyReward::*icon;
    };
    // Gems before cash: the pooled flying icons that showed gems show cash again after. The storage
    // holds no gems (they read 0), so their balance stays at 0 rather than counting up from -5.
    for (const Case c : {Case{"Gems", "0", "0", &UIVirtualCurrencyReward::GemIcon},
                         Case{"Cash", "95", "100", &UIVirtualCurrencyReward::CashIcon}})
    {
        burst->InitializeFor(c.currency, 5, {});
        EXPECT_EQ(burst->Currency(), c.currency);
        game.Step();
        EXPECT_EQ(burst->BalanceText->text, c.startsAt) << c.currency;
        EXPECT_EQ(burst->AmountIcon->texture, burst->*c.icon) << c.currency;
        EXPECT_EQ(burst->BalanceIcon->texture, burst->*c.icon) << c.currency;
        int flying = 0;
        for (UICoinDynamic* coin : item->GetComponentsInChildren<UICoinDynamic>())
        {
            ++flying;
            EXPECT_EQ(coin->image->texture, burst->*c.icon) << c.currency;
        }
        EXPECT_GT(flying, 0) << c.currency;
        ASSERT_TRUE(game.StepUntil([&] { return burst->IconsToGo() == 0; }, 120));
        game.Step(90); // the count ends 1.4 s after the start
        EXPECT_EQ(burst->BalanceText->text, c.endsAt) << c.currency;
    }
    EXPECT_EQ(Cash(), 100) << "the burst pays nothing";
}

TEST_F(PlayScreensTest, TheRewardBurstClosesOnceOnATapAndPaysNothingWhateverTheTaps)
{
    SetCash(100);
    GameObject* item = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_VirtualCurrencyReward");
    ASSERT_NE(item, nullptr);
    auto* burst = item->GetComponent<IVirtualCurrencyRewardScreen>();
    ASSERT_NE(burst, nullptr) << "the menus reach the burst through its interface";
    int completions = 0;
    burst->Initialize(40, [&] { ++completions; });
    WaitOpen(*item);
    int returned = 0;
    Connection back(UIAnimator::uiElementReturnedBack, [&](GameObject* go) { returned += go == item; });
    const Vector2 corner{30, 30}; // the tap-to-close backdrop near the screen's edge
    GameObject* hit = ui::EventSystem::Raycast(corner);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetName(), "TapToClose") << hit->GetParent()->GetName();
    for (int tap = 0; tap < 3; ++tap) // the first closes it (the backdrop must not shrink away from
                                      // the finger); the others land while it fades out
    {
        Input::QueuePointerDown(corner);
        game.Step();
        Input::QueuePointerUp(corner);
        game.Step();
    }
    game.Step(60);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(Active("UI_VirtualCurrencyReward"), nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Cash(), 100) << "the burst pays nothing; its granter pays";
}
