// The in-game display ("UI_MainGame"): the level being played, the session score (shown from the
// first arrival of the level on), and a short full-screen flash when a character hits an
// obstacle. It learns everything from the scoring system's and the crowd's events, changes no game
// state, and returns itself to the pool when the session ends.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/framework/IInitCallBack.h"

#include <cstdint>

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

    /// The group holding the score; hidden until the first arrival of the level.
    engine::Ref<engine::GameObject> ScoresObj;
    /// The session score.
    engine::Ref<engine::ui::Text> ScoreText;
    /// The level being played ("LEVEL 3") (may be absent).
    engine::Ref<engine::ui::Text> LevelText;
    /// The full-screen flash picture and its group alpha (may be absent).
    engine::Ref<engine::ui::Image> FXPanel;
    engine::Ref<engine::ui::CanvasGroup> FXPanelCG;
    /// The session score last shown.
    std::int32_t currScore = 0;
    /// Current flash strength, 0..1.
    float fxPanelAlpha = 0.0f;

    /// Called by the game manager when a level starts: score 0, score group and flash hidden.
    void Initialize() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ScoringSystem_onScoreUpdated();
    void PathManager_onCharacterReachedDestination(const engine::Vector3& position);
    void PathManager_onCharacterHitObstacle(const engine::Vector3& position);
    void GameManager_onGameEnd();

    engine::Connection m_scoreUpdated;
    engine::Connection m_reached;
    engine::Connection m_hitObstacle;
    engine::Connection m_gameEnd;
};
