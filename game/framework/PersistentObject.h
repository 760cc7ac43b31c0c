// Keeps its object alive across scene loads and, after every load, destroys every object tagged
// "PersistentObject" except the first one found, so a scene loaded twice never doubles it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class PersistentObject : public engine::Component
{
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();
    engine::SubscriptionId m_sceneLoaded = 0;
};
