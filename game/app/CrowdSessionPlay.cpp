/*
 * Forwards the session's requests to the managers that carry them out: the player's controller is
 * left in GameManager, spawning goes to PathManager and the end of the game to EnvironmentManager.
 */
#include "game/app/CrowdSessionPlay.h"

#include "engine/core/GameObject.h"
#include "game/content/EnvironmentManager.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/PlayerController.h"
#include "game/session/GameManager.h"

void CrowdSessionPlay::InitPlayer(engine::GameObject& player)
{
    GameManager* gm = GameManager::Instance();
    // Stored before Init() runs, so code reached from Init() can already find the controller
    // through GameManager.
    gm->LocalPlayerController = player.GetComponent<PlayerController>();
    if (gm->LocalPlayerController)
    {
        gm->LocalPlayerController->Init();
    }
}

void CrowdSessionPlay::SpawnFinalDestination(const std::string& prefabPath, engine::Vector3 pos)
{
    PathManager::Instance()->SpawnFinalDestination(prefabPath, pos);
}

void CrowdSessionPlay::SpawnStartingCrowd() { PathManager::Instance()->Init(); }

void CrowdSessionPlay::EndGame()
{
    if (EnvironmentManager::isCreated())
    {
        EnvironmentManager::Instance()->EndGame(true);
    }
}
