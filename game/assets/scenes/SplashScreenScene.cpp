#include "game/assets/scenes/SplashScreenScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/assets/scenes/ManagerList.h"
#include "game/framework/GameTags.h"
#include "game/framework/PersistentObject.h"
#include "game/framework/UISplashScreen.h"

using namespace engine;

void BuildSplashScreenScene(Scene&)
{
    GameObject* splashObject = GameObject::Create("UISplashScreen");
    auto* splash = splashObject->AddComponent<UISplashScreen>();
    GameObject* logo = GameObject::Create("Logo", &splashObject->GetTransform());
    splash->logoCG = logo->AddComponent<ui::CanvasGroup>();
    GameObject* fade = GameObject::Create("Fade", &splashObject->GetTransform());
    splash->fadeCG = fade->AddComponent<ui::CanvasGroup>();
    GameObject* bar = GameObject::Create("LoadingBar", &splashObject->GetTransform());
    splash->LoadingBarSlider = bar->AddComponent<ui::Slider>();

    // The managers live below one parent that survives scene loads.
    GameObject* parent = GameObject::Create("SingletonsParent");
    parent->SetTag(Tags::GetTagFor(GameTags::PersistenObject));
    parent->AddComponent<PersistentObject>();
    AddManagers(parent->GetTransform());
    splash->SingletonsParent = parent;
}
