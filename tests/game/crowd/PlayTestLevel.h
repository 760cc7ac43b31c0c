// Small levels built in code for the crowd-play tests, and a harness step that boots into one,
// presses play and draws a stroke through the real input path.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/StrokeInput.h"
#include "game/assets/prefabs/LevelAssets.h"
#include "game/session/GameManager.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace play_test
{
struct GateSpec
{
    GateType type;
    int amount;
    float x, z;
};

struct ObstacleSpec
{
    float x, z, sx, sz;
};

/// A straight level: start platform at the origin (8 × 8), end platform at z = `endZ` (10 × 10)
/// with the rocket on it, and the given gates and obstacles in between.
inline void AddStraightLevel(int id, std::vector<GateSpec> gates, std::vector<ObstacleSpec> obstacles = {},
                             float endZ = 30.0f)
{
    LevelAssets::Catalog().clear(); // the designed levels make way for this one
    LevelAssets::Catalog().push_back(
        {id, [=](engine::GameObject& root)
         {
             LevelAssets::MakeLevelRoot(root, id, {0, 0, 0}, {0, 0, endZ + 1.0f}, 0.0f, "");
             engine::Transform& t = root.GetTransform();
             LevelAssets::AddPlatform(t, ConnectablePlatformType::Start, {0, 0, 0}, 8, 8, 1, 0);
             LevelAssets::AddPlatform(t, ConnectablePlatformType::End, {0, 0, endZ}, 10, 10, 1, 0);
             for (const GateSpec& g : gates)
             {
                 LevelAssets::AddGate(t, g.type, g.amount, {g.x, 0, g.z}, 5.0f, 0.0f);
             }
             for (const ObstacleSpec& o : obstacles)
             {
                 LevelAssets::AddObstacle(t, false, {o.x, 0.75f, o.z}, {o.sx, 1.5f, o.sz}, 0.0f);
             }
         }});
}

/// Boots into a straight level with `gates` and the starting crowd standing on it.
inline std::unique_ptr<testing_support::GameHarness> BootStraightLevel(std::vector<GateSpec> gates = {})
{
    testing_support::HarnessOptions o;
    o.boot = false;
    auto game = std::make_unique<testing_support::GameHarness>(o);
    AddStraightLevel(1, std::move(gates));
    game->Runtime().Boot();
    EXPECT_TRUE(game->BootToMainLevel());
    return game;
}

/// A body like a character's: a trigger capsule on a kinematic body, tagged "Player".
inline engine::GameObject* Walker(engine::Vector3 at)
{
    engine::GameObject* go = engine::GameObject::Create("Walker");
    go->SetTag("Player");
    go->GetTransform().SetPosition(at);
    go->AddComponent<engine::CapsuleCollider>()->SetIsTrigger(true);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return go;
}

/// Boots, presses play, waits for drawing to be on and draws `stroke` (ground x, z points).
inline bool BootPlayAndDraw(testing_support::GameHarness& game, std::vector<engine::Vector2> stroke)
{
    game.Runtime().Boot();
    if (!game.BootToMainLevel())
    {
        return false;
    }
    GameManager::Instance()->StartGame();
    game.Step(20); // drawing is on 0.25 s after the start
    auto* input = engine::GameObject::Create("StrokeInput")->AddComponent<StrokeInput>();
    input->Play(std::move(stroke));
    return game.StepUntil([input] { return input->IsDone(); }, 600);
}
} // namespace play_test
