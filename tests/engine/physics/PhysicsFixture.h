// Test fixture for the physics tests: a headless Engine with its own temporary data folder and
// an installed PhysicsWorld, plus a probe component that records trigger callbacks.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine::test
{

class PhysicsTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_world = &PhysicsWorld::Install(*m_engine);
    }

    PhysicsWorld* m_world = nullptr;
};

/// Records every trigger callback its object receives; an optional action runs on each enter.
class TriggerProbe : public Component
{
public:
    void OnTriggerEnter(Collider& other) override
    {
        enters.push_back(other.GetGameObject().GetName() + "/" + other.GetTag());
        if (onEnter)
        {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override { exits.push_back(other.GetGameObject().GetName()); }

    std::vector<std::string> enters, exits;
    std::function<void(Collider&)> onEnter;
};

/// A character-sized body: a 0.5 × 2 capsule-like box, a kinematic rigid body and a probe.
inline GameObject* MakeCharacter(const std::string& name, const Vector3& at)
{
    GameObject* go = GameObject::Create(name);
    go->SetTag("Player");
    go->GetTransform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({0.6f, 2.0f, 0.6f});
    box->SetCenter({0, 1, 0});
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<TriggerProbe>();
    return go;
}

/// A trigger box with a probe.
inline GameObject* MakeTrigger(const std::string& name, const Vector3& at, const Vector3& size, const std::string& tag)
{
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->GetTransform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    go->AddComponent<TriggerProbe>();
    return go;
}

} // namespace engine::test
