/*
 * Puts together the start-up scene in two halves: the splash canvas with its logo, fade group and
 * loading bar, and a separate parent object holding the managers. The splash component is created
 * first, then its fields are filled with the parts as they are built. The manager parent is handed
 * to it last, once all the managers are in place.
 */
#include "game/assets/scenes/SplashScreenScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/assets/scenes/InterfaceLook.h"
#include "game/assets/scenes/ManagerList.h"
#include "game/framework/GameTags.h"
#include "game/framework/PersistentObject.h"
#include "game/framework/UISplashScreen.h"

using namespace engine;

void BuildSplashScreenScene(Scene&)
{
    GameObject* splashObject = GameObject::Create("UISplashScreen");
    InterfaceLook::AddCanvas(*splashObject, 50);
    auto* splash = splashObject->AddComponent<UISplashScreen>();
    GameObject* background =
        InterfaceLook::AddPanel(splashObject->GetTransform(), "Background", Color(0.22f, 0.58f, 0.98f, 1.0f));
    GameObject* logo = GameObject::Create("Logo", &background->GetTransform());
    logo->AddComponent<ui::RectTransform>()->StretchToParent();
    splash->logoCG = logo->AddComponent<ui::CanvasGroup>();
    InterfaceLook::AddLabel(logo->GetTransform(), "swarmline", 150.0f, 260.0f, Color::White());
    InterfaceLook::AddLabel(logo->GetTransform(), "draw the path, lead the crowd", 52.0f, 120.0f,
                            Color(1.0f, 0.92f, 0.45f, 1.0f));
    GameObject* fade = GameObject::Create("Fade", &background->GetTransform());
    fade->AddComponent<ui::RectTransform>()->StretchToParent();
    splash->fadeCG = fade->AddComponent<ui::CanvasGroup>();
    // Offsets count upward from the centre, so −620 puts the bar in the lower part of the screen,
    // while the labels at 260 and 120 sit above the middle.
    splash->LoadingBarSlider = InterfaceLook::AddProgressBar(background->GetTransform(), -620.0f);

    // The managers live below one parent that survives scene loads.
    GameObject* parent = GameObject::Create("SingletonsParent");
    parent->SetTag(Tags::GetTagFor(GameTags::PersistenObject));
    parent->AddComponent<PersistentObject>();
    AddManagers(parent->GetTransform());
    splash->SingletonsParent = parent;
}
