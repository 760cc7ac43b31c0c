// The session's view of the play, answered by the crowd play and the environment: the player's path
// drawing, the crowd manager's rocket and starting crowd, the environment generator's stop. The
// runtime installs it (ISessionPlay::Install) when an engine run starts; it owns no state.
#pragma once

#include "game/session/ISessionPlay.h"

class CrowdSessionPlay final : public ISessionPlay
{
public:
    /// Sets GameManager's LocalPlayerController to the player's PlayerController and initialises it.
    void InitPlayer(engine::GameObject& player) override;
    /// PathManager::SpawnFinalDestination.
    void SpawnFinalDestination(const std::string& prefabPath, engine::Vector3 pos) override;
    /// PathManager::Init.
    void SpawnStartingCrowd() override;
    /// EnvironmentManager::EndGame when an environment manager exists.
    void EndGame() override;
};
