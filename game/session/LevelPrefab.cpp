/*
 * Sets up a freshly placed level: the destination first, then the onLevelInit listeners, then the
 * optional theme and camera overrides.
 */
#include "game/session/LevelPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/session/GameManager.h"
#include "game/session/ISessionPlay.h"

void LevelPrefab::Init()
{
    SpawnFinalDestination();
    if (onLevelInit.HasListeners())
    {
        onLevelInit.Raise();
    }
    // Zero is a valid theme position, so only negative values mean no override.
    if (Theme >= 0)
    {
        GameManager::Instance()->ApplyTheme(Theme);
    }
    if (ForceCameraFOV > 0.0f)
    {
        if (engine::Camera* cam = engine::Camera::main())
        {
            cam->fieldOfView = ForceCameraFOV;
        }
    }
}

void LevelPrefab::SpawnFinalDestination()
{
    if (!FinalDestinationLocation)
    {
        engine::Log::Error("LevelPrefab '" + GetGameObject().GetName() + "' has no destination location");
        return;
    }
    if (ISessionPlay* play = ISessionPlay::Current())
    {
        play->SpawnFinalDestination(FinalDestPrefab, FinalDestinationPosition());
    }
}

// SpawnFinalDestination returns early when the location is missing, so the fallback to the level's
// own position serves other callers.
engine::Vector3 LevelPrefab::FinalDestinationPosition() const
{
    return FinalDestinationLocation ? FinalDestinationLocation->GetTransform().GetPosition()
                                    : GetTransform().GetPosition();
}
