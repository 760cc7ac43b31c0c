#include "game/assets/scenes/GameContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/assets/look/EnvironmentLook.h"
#include "game/assets/look/LookPalette.h"
#include "game/assets/scenes/InterfaceLook.h"
#include "game/assets/scenes/SplashScreenScene.h"
#include "game/framework/GameLevels.h"
#include "game/framework/GameTags.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/UILevelLoading.h"

using namespace engine;

namespace
{
void BuildMainLevelScene(Scene&)
{
    // The camera rig looks down at the level from behind: (0, 30, −11), pitched 55° towards +Z.
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0.0f, 30.0f, -11.0f});
    camera->GetTransform().SetEulerAngles({55.0f, 0.0f, 0.0f});
    camera->AddComponent<Camera>()->fieldOfView = 45.0f;
    EnvironmentLook::ApplySky(LookPalette::kSkyTop, LookPalette::kSkyHorizon);
    EnvironmentLook::BuildWater(400.0f, -1.5f, LookPalette::kWaterShallow, LookPalette::kWaterDeep);
    // The start platform; the level itself is placed from the pool when the scene has loaded.
    GameObject* level = GameObject::Create("MainLevel");
    EnvironmentLook::BuildPlatform(&level->GetTransform(), {10.0f, 1.0f, 10.0f}, LookPalette::kPlatformTop, LookPalette::kPlatformSide);
}

void BuildSkinSelectorScene(Scene&) { GameObject::Create("SkinSelector"); }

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
    RegisterScenes();
    RegisterPrefabs();
}
