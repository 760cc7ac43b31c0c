#include "game/assets/scenes/GameContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/assets/look/EnvironmentLook.h"
#include "game/assets/look/LookPalette.h"
#include "game/assets/prefabs/PlayPrefabs.h"
#include "game/assets/scenes/InterfaceLook.h"
#include "game/assets/scenes/SplashScreenScene.h"
#include "game/content/CloudCreator.h"
#include "game/crowd/CameraFollow.h"
#include "game/framework/GameLevels.h"
#include "game/framework/GameTags.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/UILevelLoading.h"

using namespace engine;

namespace
{
/// Where the sky's clouds are made: they appear up to 25 units round it, 10 to 30 units above it,
/// low over the water beyond the level's end (the camera looks down on them from 30 units up).
const Vector3 kCloudsAt{-10.0f, -6.0f, 58.0f};

void BuildMainLevelScene(Scene&)
{
    // The camera rig looks down at the level from behind: (0, 30, −11), pitched 55° towards +Z.
    // The camera is a child of the rig that follows the crowd; the rig puts both in place after
    // every load of this scene.
    GameObject* rig = GameObject::Create("CameraRig");
    GameObject* camera = GameObject::Create("Main Camera", &rig->GetTransform());
    camera->SetTag("MainCamera");
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->cam = camera->AddComponent<Camera>();
    follow->ResetRig();
    EnvironmentLook::ApplySky(LookPalette::kSkyTop, LookPalette::kSkyHorizon);
    EnvironmentLook::BuildWater(400.0f, -1.5f, LookPalette::kWaterShallow, LookPalette::kWaterDeep);
    // The level itself is placed from the pool when the scene has loaded.
    // Clouds drift across the sky ahead of the level; they fade out as the crowd comes near.
    GameObject* clouds = GameObject::Create("CloudCreator");
    clouds->GetTransform().SetPosition(kCloudsAt);
    clouds->AddComponent<CloudCreator>();
}

/// The skin scene: the sky and the water seen from a still camera; the skin grid is opened over
/// it by whoever loads the scene (the unlock announcement's show-me button).
void BuildSkinSelectorScene(Scene&)
{
    GameObject::Create("SkinSelector");
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0.0f, 6.0f, -12.0f});
    camera->GetTransform().SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
    EnvironmentLook::ApplySky(LookPalette::kSkyTop, LookPalette::kSkyHorizon);
    EnvironmentLook::BuildWater(400.0f, -1.5f, LookPalette::kWaterShallow, LookPalette::kWaterDeep);
}

void BuildLoadingCanvas(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::UI));
    InterfaceLook::AddCanvas(root, 100);
    auto* group = root.AddComponent<ui::CanvasGroup>();
    GameObject* panel = InterfaceLook::AddPanel(root.GetTransform(), "Panel", Color(0.22f, 0.58f, 0.98f, 1.0f));
    InterfaceLook::AddLabel(panel->GetTransform(), "loading", 72.0f, 0.0f, Color::White());
    auto* loading = root.AddComponent<UILevelLoading>();
    loading->cg = group;
}
} // namespace

void GameContent::RegisterScenes()
{
    SceneManager::RegisterScene(ToString(GameLevels::SplashScreen), BuildSplashScreenScene);
    SceneManager::RegisterScene(ToString(GameLevels::MainLevel), BuildMainLevelScene);
    SceneManager::RegisterScene(ToString(GameLevels::SkinSelector), BuildSkinSelectorScene);
}

void GameContent::RegisterPrefabs() { Resources::RegisterPrefab(LevelLoader::kLoadingCanvasPath, BuildLoadingCanvas); }

void GameContent::RegisterAll()
{
    PlayPrefabs::ConfigureLayers();
    RegisterScenes();
    RegisterPrefabs();
    InterfaceLook::UseDisplayFont();
}
