// Sits on each navigation surface of a level: registers the surface with the crowd manager when
// the level is initialised, so the rebuild after a stroke includes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine
{
class NavMeshSurface;
}

class NavSurfaceHelper : public engine::Component
{
public:
    /// The surface on this object, looked up when the object is created.
    engine::Ref<engine::NavMeshSurface> nvs;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LevelPrefab_onLevelInit();

private:
    engine::SubscriptionId m_levelInit = 0;
};
