#include "game/session/LevelPrefab.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/crowd/PathManager.h"

void LevelPrefab::Init()
{
    SpawnFinalDestination();
    if (onLevelInit.HasListeners())
    {
        onLevelInit.Raise();
    }
    if (ForceCameraFOV > 0.0f)
    {
        if (engine::Camera* camera = engine::Camera::main())
        {
            camera->fieldOfView = ForceCameraFOV;
        }
    }
}

engine::Vector3 LevelPrefab::FinalDestinationPosition() const
{
    return FinalDestinationLocation ? FinalDestinationLocation->GetTransform().GetPosition()
                                    : GetTransform().GetPosition();
}

void LevelPrefab::SpawnFinalDestination()
{
    if (!FinalDestinationLocation)
    {
        engine::Log::Error("LevelPrefab '" + GetGameObject().GetName() +
                           "': no FinalDestinationLocation; the destination is placed at the level's own position");
    }
    PathManager::Instance()->SpawnFinalDestination(FinalDestPrefab, FinalDestinationPosition());
}
