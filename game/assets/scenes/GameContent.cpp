#include "game/assets/scenes/GameContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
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
    // The level itself is placed from the pool when the scene has loaded.
    GameObject::Create("MainLevel");
}

void BuildSkinSelectorScene(Scene&) { GameObject::Create("SkinSelector"); }

void BuildLoadingCanvas(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::UI));
    auto* group = root.AddComponent<ui::CanvasGroup>();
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
