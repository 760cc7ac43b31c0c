// Owns the play session: prepares the main scene each time it loads (level number, water theme,
// main menu, the player object), starts a session when play is pressed, ends it when the crowd is
// lost, finishes it when the level is won and pays the score out, and moves on to the next level
// or replays this one. Its class-wide events are how the rest of the game follows the session.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/progress/CurrencyType.h"
#include "game/session/GameTuning.h"
#include "game/session/SessionDetails.h"
#include "game/session/TutorialType.h"

#include <functional>
#include <string>
#include <vector>

class PlayerController;

class GameManager : public QAV_Singleton<GameManager>, public IInitCallBack
{
public:
    /// Raised when play starts.
    static inline engine::Event<> onGameStart;
    /// Raised when the crowd is lost and the session ends.
    static inline engine::Event<> onGameEnd;
    /// Raised when quitting starts.
    static inline engine::Event<> onApplicationQuit;
    /// Raised by CloseUIMenu with a screen's object name.
    static inline engine::Event<std::string> onCloseUIMenu;
    /// Raised when a level is won, with the level just finished.
    static inline engine::Event<int> onLevelFinished;
    /// Never raised in this game.
    static inline engine::Event<TutorialType> onTutorialShow;
    /// Raised by the final multiplier step with its info and the continuation to run when shown.
    static inline engine::Event<ScoreMultiplierInfo, std::function<void()>> onScoreMultProcessed;
    /// Never raised in this game.
    static inline engine::Event<int, engine::Vector3> onPointsScored;

    // Set up with the manager.
    ThemeSetData m_themeSet; ///< water themes and how many levels each lasts (the tuning file's)
    bool OverrideTheme = false;
    int OverrideThemeIndex = 0;
    UIUXData m_UIUXData; ///< interface and gate colours (the tuning file's)
    engine::LayerMask DefaultMask{engine::LayerMask::kEverything};
    engine::LayerMask ObstaclesMask{engine::LayerMask::kEverything};
    engine::LayerMask EnvMask{engine::LayerMask::kEverything}; ///< what the path drawing's rays hit
    /// Words the letter pickups spell.
    std::vector<std::string> PickupWordsList{"BONUS"};

    static constexpr int PickupLetterValue = 10;
    static constexpr int OfflineGemsBaseValue = 5;
    static constexpr int OfflineGemsIncreaseInLevel = 20;
    static constexpr int OfflineGemsBaseCost = 200;
    static constexpr int MaxOfflineRewardsTime = 43200;
    static constexpr int ContinueGameTimeout = 5;

    // The session.
    engine::Ref<engine::GameObject> LocalPlayer;
    /// The player object's path drawing, set by ISessionPlay::InitPlayer (the session only holds it).
    engine::Ref<PlayerController> LocalPlayerController;
    engine::Ref<engine::GameObject> mainGameUI;
    engine::Ref<engine::GameObject> objectivesMenu;
    bool isGameInProgress = false;
    bool isEndGameStarted = false;
    bool isResuming = false;
    bool continueGameUsed = false;
    int lastEnteredMultiplier = 1;
    float _sessionCash = 0.0f;
    float _sessionGems = 0.0f;
    std::vector<int> sessionPickupLetterIndices;

    // The device.
    bool canVibrate = true;
    bool iosHapticSupported = false;

    // Lifetime.
    bool isQuitting = false;
    std::vector<engine::Ref<engine::GameObject>> appQuitListeners;
    /// Set the first time the main scene has been prepared.
    static bool isInitLoadComplete() { return s_initLoadComplete->value; }

    engine::Vector3 defaultPlayerPos{0.0f, 2.0f, 0.0f};

    void Init(std::function<void()> callBack) override;
    void OnDestroy() override;

    /// Play pressed: the in-game display, a fresh score, onGameStart.
    void StartGame();
    /// The session is lost: score counted unless `cancelScore`, a failure saved, the game-over screen.
    void EndGame(bool cancelScore);
    /// The level is won: the score screen, the saved level advanced, the score paid out 2 s later.
    void LevelFinished();
    /// Multiplies the session score, lets the display show it, then rewards and finishes or ends.
    void ProcessScoreMult(float mult, bool levelPassed);
    /// Shows the reward screen for `score`; `oncomplete` runs when its animation is done.
    void ProcessScoreAndReward(int score, bool levelSuccess, std::function<void()> oncomplete);
    /// Replays the level just played (putting the saved level back after a win).
    void ReloadCurrentLevel();
    /// Loads the main scene for the (already advanced) saved level.
    void LoadNextLevel();
    /// "LEVEL n COMPLETE!" or "BONUS LEVEL COMPLETE!".
    std::string GetCurrentLevelName() const;

    void OpenObjectivesMenu();
    void CloseObjectivesMenu();

    double GetCurrencyBalance(CurrencyType type) const;
    double GetGemsBalance() const;
    /// Takes `amt` of the currency (nothing for an unknown type) and always plays "ChaChing".
    void ConsumeVirtualCurrency(CurrencyType type, int amt);
    void GiveVirtualCurrency(CurrencyType type, long long amt);
    void AddSessionCurrency(CurrencyType type, float amount);
    int GetSessionCurrency(CurrencyType type) const;

    /// The word the letter pickups spell now; a saved index past the end of the list (or below 0)
    /// is first set back to 0 and saved.
    std::string GetCurrentPickupWord();
    int GetCurrentOfflineRewardsPerHour() const { return 0; }
    void ChangePlayerCharacter(const std::string& newCharacterName) { (void)newCharacterName; }
    /// "" for no id, "StarIcon" for "Gems", otherwise the id itself.
    std::string GetSpriteNameForVirtualItemID(const std::string& vid) const;
    /// A second later: new unlocks checked, every unlocked item marked as checked.
    void ProcessItemUnlocks();

    void QuitApplication();
    void RegisterAppQuitListener(engine::GameObject* obj);
    void UnregisterAppQuitListener(engine::GameObject* obj);
    void CloseUIMenu(const std::string& menuName) { onCloseUIMenu.Raise(menuName); }

    /// Water colours of the theme for the current level.
    void LoadAppropriateTheme();
    /// Water colours of theme `index` (wrapping round the theme list).
    void ApplyTheme(int index);
    /// The theme index for `level` (override, change interval, wrap-around).
    int ThemeIndexForLevel(int level) const;
    /// Takes "Player" from the pool, places it at the origin and initialises its controller.
    void SpawnPlayer();
    void ProcessLevelStartParams();

private:
    /// The themes, colours and words of the tuning files (the built-in ones where none is installed).
    void LoadTuning();
    void OnSceneLoaded(engine::Scene& scene);
    void FinishTrigger_onFinishLineCross();
    engine::Routine QuitWhenListenersDone();
    /// The player's saved level formatted "00000".
    static std::string LevelText(int level);

    struct Flag
    {
        bool value;
    };
    static inline engine::RunStatic<Flag> s_initLoadComplete;
    engine::SubscriptionId m_sceneLoaded = 0;
    engine::SubscriptionId m_finishLine = 0;
    engine::SubscriptionId m_pickup = 0;
    engine::SubscriptionId m_letter = 0;
};
