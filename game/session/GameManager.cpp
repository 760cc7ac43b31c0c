/*
 * Steers a play session from scene load to payout. Each load of the main scene copies the saved
 * level into CurrentGame, picks the theme, and brings up the menu and the player; StartGame then
 * resets the session values and opens the scoring session. A scored finish runs through
 * ProcessScoreMult and ProcessScoreAndReward, linked by delayed calls and screen callbacks, and
 * ends in LevelFinished or EndGame. The saved Level moves on when a level is won, while
 * CurrentGame::level keeps the played one until the next load, and the reload and level-name code
 * depend on that difference.
 */
#include "game/session/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TweenService.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrationManager.h"
#include "game/framework/GameLevels.h"
#include "game/framework/GameTags.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/VirtualStorage.h"
#include "game/progress/records/PickupWordsData.h"
#include "game/services/QAV_AdManager.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameTuningFiles.h"
#include "game/session/ISessionPlay.h"
#include "game/session/LevelManager.h"
#include "game/session/PickupWordProgress.h"
#include "game/session/PlayEvents.h"
#include "game/session/ScoringSystem.h"
#include "game/session/StartOptions.h"

#include <cmath>
#include <cstdio>

using namespace engine;

namespace
{
// Maps a currency to its id in the virtual storage. A value outside the three cases gives null,
// which callers test before they touch the storage.
const char* ItemIdFor(CurrencyType type)
{
    switch (type)
    {
    case CurrencyType::Cash: return "Cash";
    case CurrencyType::Gems: return "Gems";
    case CurrencyType::Coins: return "Coins";
    }
    return nullptr;
}

/// Takes a screen from the pool (tag UI); null with the pool's own warning when it is unknown.
GameObject* TakeScreen(const char* name) { return ObjectPool::Instance()->GetItemFromPool(GameTags::UI, name); }
} // namespace

void GameManager::Init(std::function<void()> callBack)
{
    if (PlayerPrefs::GetInt("FirstBoot", 0) == 0)
    {
        PlayerPrefs::SetInt("FirstBoot", 1);
    }
    const int noVibrate = PlayerPrefs::GetInt("NoVibrateToggle", 0);
    isQuitting = false;
    // The preference stores the opposite sense: a missing key reads as 0, which leaves vibration
    // on.
    canVibrate = noVibrate == 0;
    iosHapticSupported = Haptics::Current().IsSupported();
    Analytics::Initialize();
    LoadTuning();
    // A start option above 0 replaces the saved level. It is zeroed once used, so a later Init
    // does not apply it again.
    if (const int level = StartOptions::Pending().level; level > 0)
    {
        GameDataManager::Instance()->GetPlayerData()->Level = level; // saved with the scene's preparation
        StartOptions::Pending().level = 0;
    }

    m_sceneLoaded = SceneManager::SceneLoaded().Subscribe([this](Scene& scene) { OnSceneLoaded(scene); });
    m_finishLine = PlayEvents::onFinishLineCross.Subscribe([this] { FinishTrigger_onFinishLineCross(); });
    // Letters picked in order spell the bonus word; the progress is saved as it grows.
    PlayEvents::onAlphabetPickup.Unsubscribe(m_letter);
    m_letter = PlayEvents::onAlphabetPickup.Subscribe([](char letter) { PickupWordProgress::OnLetter(letter); });
    // Cash taken on the way is earned at once: its amount goes to the session score.
    PlayEvents::onPickup.Unsubscribe(m_pickup);
    m_pickup = PlayEvents::onPickup.Subscribe(
        [](PickupType type, int amount, engine::Vector3)
        {
            // Other pickup types are ignored here.
            if (type == PickupType::Cash)
            {
                ScoringSystem::Instance()->IncreaseScore(amount, true, false);
            }
        });
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

// Built-in themes and colours are set first, so a file that does not load leaves usable values
// behind. The word list is replaced only by a non-empty one.
void GameManager::LoadTuning()
{
    m_themeSet = GameTuningFiles::BuiltInThemes();
    m_UIUXData = GameTuningFiles::BuiltInUIUX();
    if (auto themes = Resources::Load<ThemeSetData>(GameTuningFiles::ThemeSetPath))
    {
        m_themeSet = *themes;
    }
    if (auto colours = Resources::Load<UIUXData>(GameTuningFiles::UIUXPath))
    {
        m_UIUXData = *colours;
    }
    if (auto words = Resources::Load<PickupWords>(GameTuningFiles::WordsPath); words && !words->words.empty())
    {
        PickupWordsList = words->words;
    }
}

// The scene and finish-line handlers capture this, so they have to be gone before the object is.
void GameManager::OnDestroy()
{
    SceneManager::SceneLoaded().Unsubscribe(m_sceneLoaded);
    PlayEvents::onFinishLineCross.Unsubscribe(m_finishLine);
    PlayEvents::onPickup.Unsubscribe(m_pickup);
    PlayEvents::onAlphabetPickup.Unsubscribe(m_letter);
}

void GameManager::OnSceneLoaded(Scene& scene)
{
    // Stops tweens that name this object as target, such as the one-second wait in
    // ProcessItemUnlocks, so they do not carry over into the new scene.
    Tweens::KillTweensOf(&GetGameObject());
    // Forgets the menu of the previous scene; otherwise OpenObjectivesMenu could take it for open
    // and do nothing.
    objectivesMenu = nullptr;
    if (scene.GetName() == ToString(GameLevels::MainLevel))
    {
        ProcessLevelStartParams();
        if (GameObject* menu = TakeScreen("UI_MainMenu"))
        {
            if (auto* init = menu->GetComponent<IInitialize>())
            {
                init->Initialize();
            }
        }
        SpawnPlayer();
        // Set last, when the level values, the menu and the player have been dealt with.
        s_initLoadComplete->value = true;
    }
    // Runs for every scene, not just the main one. It also writes out a level that Init took from
    // the start options.
    GameDataManager::Instance()->Save();
}

void GameManager::ProcessLevelStartParams()
{
    // Must come before LoadAppropriateTheme, which picks the theme from CurrentGame::level.
    CurrentGame::level = GameDataManager::Instance()->GetPlayerData()->Level; // testLevel applied there
    CurrentGame::totalBlks = 10;
    LoadAppropriateTheme();
}

// Gives a new theme every changeInterval levels: with an interval of 5, levels 1 to 5 give 0 and
// level 6 gives 1. The result is not limited to the number of themes; ApplyTheme wraps it. An
// interval of 0 is answered first because it would divide by zero.
int GameManager::ThemeIndexForLevel(int level) const
{
    if (OverrideTheme)
    {
        return OverrideThemeIndex;
    }
    if (m_themeSet.changeInterval == 0)
    {
        return 0;
    }
    return (level - 1) / m_themeSet.changeInterval;
}

void GameManager::LoadAppropriateTheme() { ApplyTheme(ThemeIndexForLevel(CurrentGame::level)); }

void GameManager::ApplyTheme(int index)
{
    const int count = static_cast<int>(m_themeSet.themes.size());
    if (count == 0)
    {
        Log::Warning("GameManager: the theme set is empty; the water keeps its colours");
        return;
    }
    // Wraps the index so that themes repeat: with 4 themes, index 9 becomes 1. C++ keeps the sign
    // of the remainder, so -1 stays -1 here and the step below turns it into 3.
    index %= count;
    if (index < 0)
    {
        index += count; // a level below 1 or a negative override still names a theme
    }
    const ThemeData& theme = m_themeSet.themes[static_cast<std::size_t>(index)];
    // Recolours only the objects that carry the water tag at this moment.
    for (GameObject* water : GameObject::FindGameObjectsWithTag(Tags::GetTagFor(GameTags::Water)))
    {
        if (auto* renderer = water->GetComponent<MeshRenderer>())
        {
            Material& material = renderer->GetMaterial();
            material.SetColor("_Color", theme.WaterColor);
            material.SetColor("_DeepColor", theme.WaterDeepColor);
        }
    }
}

void GameManager::SpawnPlayer()
{
    GameObject* player = ObjectPool::Instance()->GetItemFromPool(GameTags::Player, "Player");
    // With no player in the pool, LocalPlayer stays as it was and the session play is not told.
    if (player == nullptr)
    {
        return;
    }
    // The player is put at the origin before InitPlayer, which therefore starts from a known
    // position.
    player->GetTransform().SetPosition(Vector3(0.0f));
    LocalPlayer = player;
    if (ISessionPlay* play = ISessionPlay::Current())
    {
        play->InitPlayer(*player);
    }
}

// Pads the level to five digits for analytics, so 7 becomes "00007". The buffer holds any 32-bit
// int, whose longest form is 11 characters plus the terminator.
std::string GameManager::LevelText(int level)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d", level);
    return buffer;
}

void GameManager::StartGame()
{
    const int level = GameDataManager::Instance()->GetPlayerData()->Level;
    if (GameObject* ui = TakeScreen("UI_MainGame"))
    {
        mainGameUI = ui;
        if (auto* init = ui->GetComponent<IInitialize>())
        {
            init->Initialize();
        }
    }
    // The session values are reset before StartSession and onGameStart, so that listeners do not
    // see leftovers of the last play.
    _sessionCash = 0.0f;
    _sessionGems = 0.0f;
    continueGameUsed = false;
    sessionPickupLetterIndices.clear();
    isGameInProgress = true;
    isEndGameStarted = false;
    lastEnteredMultiplier = 1;
    ScoringSystem::Instance()->StartSession();
    onGameStart.Raise();
    Analytics::NewProgressionEvent(ProgressionStatus::Start, Application::Version(), LevelText(level));
}

// Closes a failed or abandoned play. With cancelScore the collected gems do not reach the
// statistics, but the play still counts as a fail of the level and is saved.
void GameManager::EndGame(bool cancelScore)
{
    isGameInProgress = false;
    if (ISessionPlay* play = ISessionPlay::Current())
    {
        play->EndGame();
    }
    ScoringSystem::Instance()->EndSession(cancelScore);
    if (!cancelScore)
    {
        // The session gems are a float and the statistic is whole, so a fraction is cut off: 3.9
        // counts as 3.
        GameStatistics::Instance()->LogIncreasingStat("STAT_DIAMONDS_COLLECTED",
                                                      static_cast<int32_t>(std::floor(_sessionGems)));
    }
    auto player = GameDataManager::Instance()->GetPlayerData();
    player->CurrLevelFails += 1;
    GameDataManager::Instance()->Save();
    if (canVibrate)
    {
        VibrationManager::Instance()->Vibrate();
    }
    onGameEnd.Raise();
    if (GameObject* screen = TakeScreen("UI_GameOver"))
    {
        if (auto* gameOver = screen->GetComponent<IGameOverScreen>())
        {
            gameOver->Initialize(GameOverDetails{"RETRY"});
        }
    }
    Analytics::NewProgressionEvent(ProgressionStatus::Fail, Application::Version(), LevelText(player->Level));
}

// Closes a won level: shows the score, schedules the cash payout and moves the saved level on. The
// score is copied at the start because the payout runs two seconds later, after EndSession has
// been called.
void GameManager::LevelFinished()
{
    isGameInProgress = false;
    if (mainGameUI)
    {
        ObjectPool::Instance()->ReturnItemToPool(mainGameUI.Get());
        mainGameUI = nullptr;
    }
    auto player = GameDataManager::Instance()->GetPlayerData();
    const int level = player->Level;
    const int score = ScoringSystem::Instance()->GetSessionScore();

    ScoreCoinsDetails details;
    details.ScoreText = "Level " + std::to_string(level);
    details.CoinsText = std::to_string(score);
    details.canShowRV = false;
    details.totalCoinsGained = score;
    if (GameObject* screen = TakeScreen("UI_ScoreCoins"))
    {
        if (auto* scoreCoins = screen->GetComponent<IScoreCoinsScreen>())
        {
            scoreCoins->StartScreen(details, false);
        }
    }
    // The payout is a delayed call of its own: it does not wait for the screen or any button.
    Tweens::DelayedCall(2.0f, [score] { GameManager::Instance()->GiveVirtualCurrency(CurrencyType::Cash, score); });

    // Listeners get the number of the level just won, and the saved Level still holds it while
    // they run; it goes up on the next line.
    onLevelFinished.Raise(level);
    player->Level = level + 1;
    GameDataManager::Instance()->Save();
    Analytics::NewProgressionEvent(ProgressionStatus::Complete, Application::Version(), LevelText(level + 1));
    LevelManager::Instance()->LevelFinished();
    ScoringSystem::Instance()->EndSession(false);
}

// Applies the end multiplier, then passes control along in steps: half a second's wait, the
// listeners of onScoreMultProcessed, the reward screen, and last LevelFinished or EndGame. A
// session score of 40 with mult 3 gives 120; a mult below 1 counts as 1, so it cannot shrink the
// score.
void GameManager::ProcessScoreMult(float mult, bool levelPassed)
{
    const float m = std::max(mult, 1.0f);
    const float score = m * static_cast<float>(ScoringSystem::Instance()->GetSessionScore());
    Time::SetTimeScale(1.0f);
    ScoreMultiplierInfo info;
    info.mult = static_cast<int>(m);
    info.currScore = ScoringSystem::Instance()->GetSessionScore();
    info.newScore = static_cast<int>(score);
    info.isLevelPassed = levelPassed;
    Tweens::DelayedCall(0.5f,
                        [info, score, levelPassed]
                        {
                            GameManager* gm = GameManager::Instance();
                            gm->isGameInProgress = false;
                            // LevelFinished reads the score back from ScoringSystem, so the
                            // multiplied value has to be stored before the chain goes on.
                            ScoringSystem::Instance()->SetSessionScore(static_cast<int>(score));
                            if (!onScoreMultProcessed.HasListeners())
                            {
                                return;
                            }
                            // The listener receives the rest of the flow as a callback and decides
                            // when the reward screen comes up.
                            onScoreMultProcessed.Raise(info,
                                                       [score, levelPassed]
                                                       {
                                                           GameManager::Instance()->ProcessScoreAndReward(
                                                               static_cast<int>(score), levelPassed,
                                                               [levelPassed]
                                                               {
                                                                   if (levelPassed)
                                                                   {
                                                                       GameManager::Instance()->LevelFinished();
                                                                   }
                                                                   else
                                                                   {
                                                                       GameManager::Instance()->EndGame(false);
                                                                   }
                                                               });
                                                       });
                        });
}

// Fills the reward screen and leaves the rest to its callbacks: oncomplete and the Gems payout run
// when the screen reports that its animation is over.
void GameManager::ProcessScoreAndReward(int score, bool levelSuccess, std::function<void()> oncomplete)
{
    Time::SetTimeScale(1.0f);
    GameObject* screen = TakeScreen("UI_ScoreCoins");
    const int best = GameDataManager::Instance()->GetHighscore();
    ScoreCoinsDetails details;
    details.ScoreText = "You Earned\n" + std::to_string(score);
    details.CoinsText = "+" + std::to_string(score);
    // Strictly greater: equalling the old best does not count as a new one.
    details.isBest = best < score;
    details.totalCoinsGained = score;
    // The base score is paid after the animation and the video adds only the rest, so both
    // together make k times the score. For a score of 30, k = 2 gives 30 extra and 60 in all; k =
    // 5 gives 120 extra and 150 in all.
    const int k = CurrentGame::isBonusLevel ? 5 : 2;
    details.RVCoinsGained = (k - 1) * score;
    details.afterRVCoinsGained = k * score;
    details.RVMsg = std::to_string(k) + "X";
    details.RVTimer = 8.0f;
    // The offer only after a won level, and only when a video is there to show.
    details.canShowRV =
        levelSuccess && QAV_AdManager::Instance() != nullptr && QAV_AdManager::Instance()->IsRewardedVideoAvailable();
    // The level is closed through oncomplete first and the Gems are given afterwards.
    details.onAnimCompleteCB = [oncomplete, score]
    {
        if (oncomplete)
        {
            oncomplete();
        }
        GameManager::Instance()->GiveVirtualCurrency(CurrencyType::Gems, score);
    };
    const int extra = details.RVCoinsGained;
    // A video that was not watched to the end adds nothing; the base score does not depend on it.
    details.onRVCB = [extra](bool watched)
    {
        if (watched)
        {
            GameManager::Instance()->GiveVirtualCurrency(CurrencyType::Gems, extra);
        }
    };
    if (screen != nullptr)
    {
        if (auto* scoreCoins = screen->GetComponent<IScoreCoinsScreen>())
        {
            scoreCoins->StartScreen(details, true);
        }
    }
}

// Replays the level in CurrentGame even if it has been won. After winning level 7 the saved Level
// is 8 while CurrentGame::level is still 7, so Level is set back to 7 before the load, which would
// otherwise copy 8 and start the next level.
void GameManager::ReloadCurrentLevel()
{
    auto player = GameDataManager::Instance()->GetPlayerData();
    if (player->Level != CurrentGame::level)
    {
        LevelManager::Instance()->ReloadLevel();
        player->Level = CurrentGame::level;
    }
    GameDataManager::Instance()->Save();
    LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, {});
}

// Loads the same scene as a reload. The level differs because LevelFinished has already raised the
// saved Level, which OnSceneLoaded then picks up.
void GameManager::LoadNextLevel() { LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, {}); }

std::string GameManager::GetCurrentLevelName() const
{
    if (CurrentGame::isBonusLevel)
    {
        return "BONUS LEVEL COMPLETE!";
    }
    // Uses CurrentGame::level because the saved Level may already point to the next one.
    return "LEVEL " + std::to_string(CurrentGame::level) + " COMPLETE!";
}

void GameManager::OpenObjectivesMenu()
{
    // A second call while the menu is open does nothing, so no second screen is taken from the
    // pool.
    if (!objectivesMenu)
    {
        objectivesMenu = TakeScreen("UI_ObjectivesMenu");
    }
}

void GameManager::CloseObjectivesMenu()
{
    if (objectivesMenu)
    {
        ObjectPool::Instance()->ReturnItemToPool(objectivesMenu.Get());
        // Cleared once the menu is back in the pool, so the next open takes a screen again and a
        // repeated close does nothing.
        objectivesMenu = nullptr;
    }
}

double GameManager::GetCurrencyBalance(CurrencyType type) const
{
    const char* id = ItemIdFor(type);
    // A currency without a storage id reads as a balance of 0.
    return id ? static_cast<double>(QAVVirtualStorage::VirtualStorage::GetItemBalance(id)) : 0.0;
}

double GameManager::GetGemsBalance() const { return GetCurrencyBalance(CurrencyType::Gems); }

void GameManager::ConsumeVirtualCurrency(CurrencyType type, int amt)
{
    if (const char* id = ItemIdFor(type))
    {
        QAVVirtualStorage::VirtualStorage::TakeItem(id, amt);
    }
    AudioManager::Instance()->PlayAudioClip("ChaChing", 1.0f, 1.0f, false, false, Ease::Linear, 0.0f);
}

void GameManager::GiveVirtualCurrency(CurrencyType type, long long amt)
{
    if (const char* id = ItemIdFor(type))
    {
        QAVVirtualStorage::VirtualStorage::GiveItem(id, amt);
    }
}

// Keeps fractions, so small amounts add up across calls. Coins have no session total and are
// ignored.
void GameManager::AddSessionCurrency(CurrencyType type, float amount)
{
    if (type == CurrencyType::Gems)
    {
        _sessionGems += amount;
    }
    else if (type == CurrencyType::Cash)
    {
        _sessionCash += amount;
    }
}

// Rounds down only on reading: 0.5 and 0.75 gems add up to 1.25 and are reported as 1. Coins give
// 0.
int GameManager::GetSessionCurrency(CurrencyType type) const
{
    if (type == CurrencyType::Gems)
    {
        return static_cast<int>(std::floor(_sessionGems));
    }
    if (type == CurrencyType::Cash)
    {
        return static_cast<int>(std::floor(_sessionCash));
    }
    return 0;
}

// Returns the word being collected, or an empty string when the list is empty. This is not a pure
// read: an index outside the list replaces the stored progress and saves it.
std::string GameManager::GetCurrentPickupWord()
{
    if (PickupWordsList.empty())
    {
        return {};
    }
    GameDataManager* store = GameDataManager::Instance();
    auto words = store->GetPickupWordsData();
    const int count = static_cast<int>(PickupWordsList.size());
    // With three words the valid indices are 0 to 2, and 3 means that all are collected. Missing
    // data is handled the same way.
    if (!words || words->currentWordIndex < 0 || words->currentWordIndex >= count)
    {
        // Every word collected (or an index a save could not have meant): the list starts again,
        // with nothing of the first word picked; a completion left from the last round would
        // otherwise show it complete at once and pay its reward again.
        auto fresh = std::make_shared<PickupWordsData>();
        store->SetPickUpWordsData(fresh); // stores and saves
        words = fresh;
    }
    return PickupWordsList[static_cast<std::size_t>(words->currentWordIndex)];
}

// Gems use a sprite with a name of its own; for other items the id doubles as the sprite name.
std::string GameManager::GetSpriteNameForVirtualItemID(const std::string& vid) const
{
    if (vid.empty())
    {
        return {};
    }
    return vid == "Gems" ? "StarIcon" : vid;
}

void GameManager::ProcessItemUnlocks()
{
    // The tween changes nothing and serves as a one-second timer. Naming this object as its target
    // lets OnSceneLoaded cancel it.
    Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {})
        .SetTarget(&GetGameObject())
        .OnComplete(
            []
            {
                CharacterDataManager::Instance()->CheckForNewItemStatus();
                GameDataManager::Instance()->SetAllUnlockedItemsToChecked();
            });
}

// Only marks the end phase; isGameInProgress stays set until the result is processed.
void GameManager::FinishTrigger_onFinishLineCross() { isEndGameStarted = true; }

// Announces the quit and then waits. Objects that still have work to do register as quit listeners
// and hold the exit back until they unregister or are destroyed.
void GameManager::QuitApplication()
{
    isQuitting = true;
    onApplicationQuit.Raise();
    StartRoutine(QuitWhenListenersDone());
}

Routine GameManager::QuitWhenListenersDone()
{
    // Gives objects reacting to onApplicationQuit a frame to register before the list is first
    // checked.
    co_await NextFrame{};
    for (;;)
    {
        // Destroyed listeners can no longer unregister, so they are removed here; otherwise they
        // would block the exit for good.
        std::erase_if(appQuitListeners, [](const Ref<GameObject>& r) { return !r; });
        if (appQuitListeners.empty())
        {
            Application::Quit();
            co_return;
        }
        co_await NextFrame{};
    }
}

void GameManager::RegisterAppQuitListener(GameObject* obj)
{
    for (const auto& r : appQuitListeners)
    {
        // An object is listed once however often it registers, so one unregister call is enough to
        // release the quit.
        if (r.Get() == obj)
        {
            return;
        }
    }
    appQuitListeners.emplace_back(obj);
}

void GameManager::UnregisterAppQuitListener(GameObject* obj)
{
    std::erase_if(appQuitListeners, [obj](const Ref<GameObject>& r) { return r.Get() == obj; });
}
