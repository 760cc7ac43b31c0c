// The in-game display ("UI_MainGame"): the level and its progress bar, the session score (shown
// from the first pickup or arrival of the level on) with cash icons flying into it from where cash
// was earned, a short full-screen flash when a character hits an obstacle, the pointing hand that
// traces the path on the first levels, and at the end the final multiplier ("x3.0") followed by
// the score counting up to its multiplied value. It learns everything from other managers' events,
// changes no game state, and returns itself to the pool when the session ends.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenService.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/PickupType.h"
#include "game/session/SessionDetails.h"

#include <cstdint>
#include <functional>

namespace engine
{
class Spline;
}

namespace engine::ui
{
class CanvasGroup;
class Image;
class Text;
} // namespace engine::ui

class UIMainGame : public engine::Component, public IInitialize
{
public:
    /// How fast the obstacle flash fades, strength per second (gone in a third of a second).
    static constexpr float kFlashFadePerSecond = 3.0f;
    /// Scale of a cash icon as it leaves the place where cash was earned.
    static constexpr float kCashIconScale = 1.25f;
    /// The final multiplier: how far below the score it appears, its sizes, the wait before the
    /// count-up and the count-up's length (seconds).
    static constexpr float kMultiplierDrop = 200.0f;
    static constexpr float kMultiplierFontSize = 100.0f;
    static constexpr float kMultiplierSecFontSize = 35.0f;
    static constexpr float kCountUpDelaySeconds = 0.5f;
    static constexpr float kCountUpSeconds = 2.0f;
    /// The tutorial hand: wait before it shows, speed along the path (share per second), rest at the end.
    static constexpr float kHandStartSeconds = 1.0f;
    static constexpr float kHandSpeed = 0.5f;
    static constexpr float kHandRestSeconds = 0.5f;

    /// The group holding the score; hidden until the first pickup or arrival of the level.
    engine::Ref<engine::GameObject> ScoresObj;
    /// The session score; also where flying cash icons land.
    engine::Ref<engine::ui::Text> ScoreText;
    /// A second score label, disabled at the start of every level (may be absent).
    engine::Ref<engine::ui::Text> ScoreText2;
    /// The level being played ("LEVEL 3") (may be absent).
    engine::Ref<engine::ui::Text> LevelText;
    /// The currency display, where a gem burst lands (may be absent: the score is used).
    engine::Ref<engine::GameObject> VCUI;
    /// The full-screen flash picture and its group alpha (may be absent).
    engine::Ref<engine::ui::Image> FXPanel;
    engine::Ref<engine::ui::CanvasGroup> FXPanelCG;
    /// The pointing hand (may be absent).
    engine::Ref<engine::GameObject> TutorialHand;
    /// The session score last shown.
    std::int32_t currScore = 0;
    /// Current flash strength, 0..1.
    float fxPanelAlpha = 0.0f;
    /// The hand routine, while it runs.
    engine::RoutineHandle tutorialHandCR;

    /// Called by the game manager when a level starts: score 0, score group, flash and hand hidden.
    void Initialize() override;

    /// Flies one cash icon from the screen point of `worldPos` to the score.
    void ShowCashGainUX(const engine::Vector3& worldPos);
    /// Shows "x<mult>.0" below the score, then counts the score up to info.newScore and calls back.
    void ProcessFinalScoreMultUX(const ScoreMultiplierInfo& info, std::function<void()> callback);
    /// Counts the score label from `fromScore` to `toScore` over 2 s in whole numbers, then `cb`.
    void AnimateScore(std::int32_t fromScore, std::int32_t toScore, std::function<void()> cb);
    /// A burst of `visibleAmt` icons from `worldPos` into VCUI, then `OnComplete` 1 s after the last.
    void StartGemCollect(int visibleAmt, const engine::Vector3& worldPos, std::function<void()> OnComplete);
    /// Starts (or restarts) the hand tracing `spline`; StopTutorialHand stops it and hides the hand.
    /// Play drives both through TutorialSpline::onTutorialSplineActive.
    void ShowTutorialHand(const engine::Spline& spline);
    void StopTutorialHand();

    /// Canvas units of `worldPos` on this display (origin at its centre).
    engine::Vector2 WorldToDisplay(const engine::Vector3& worldPos) const;
    /// Where `widget` sits on this display (origin at its centre).
    engine::Vector2 DisplayPointOf(const engine::GameObject& widget) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine ProcessGemCollect(int visibleAmt, engine::Vector3 worldPos, std::function<void()> OnComplete);
    engine::Routine StartTutorialHandSpline(engine::Ref<engine::Spline> spline);
    void PlaceHand(const engine::Vector3& worldPos);
    void ShowScores();

    void ScoringSystem_onScoreUpdated();
    void Pickup_onPickup(PickupType type, int amount, const engine::Vector3& position);
    void PathManager_onCharacterReachedDestination(const engine::Vector3& position);
    void PathManager_onCharacterHitObstacle(const engine::Vector3& position);
    void GameManager_onScoreMultProcessed(const ScoreMultiplierInfo& info, std::function<void()> callback);
    void GameManager_onGameEnd();
    void TutorialSpline_onTutorialSplineActive(engine::Spline* spline, bool active);

    engine::Connection m_scoreUpdated;
    engine::Connection m_pickup;
    engine::Connection m_reached;
    engine::Connection m_hitObstacle;
    engine::Connection m_scoreMult;
    engine::Connection m_gameEnd;
    engine::Connection m_tutorialSpline;
    engine::Tween m_countUp;
    /// The multiplier text shown last, given back when the next level starts.
    engine::Ref<engine::GameObject> m_impactText;
};
