#include "game/assets/gallery/UiGallery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/framework/LevelLoader.h"
#include "game/ui/UISystem.h"

using namespace engine;

namespace
{
/// Plays the gallery's timeline (seconds after the main level has loaded).
class UiGalleryDirector : public Component
{
public:
    void Start() override { StartRoutine(Timeline()); }

private:
    static void ShowNotificationsAndConfirm()
    {
        UISystem* ui = UISystem::Instance();
        ui->ShowGenericUINotification("WELCOME BACK!", UISystem::NotificationLocation::Top);
        ui->ShowGenericUINotification("3 NEW RUNNERS UNLOCKED", UISystem::NotificationLocation::Middle);
        ui->ShowGenericUINotification("LEVEL 7", UISystem::NotificationLocation::Top);
        ui->OpenConfirmPopUp("Spend <color=#FFD21E>$250</color> on a bigger rocket?", "UPGRADE", [](bool yes) {
            Log::Info(yes ? "Gallery: the player answered yes" : "Gallery: the player answered no");
        });
    }
    static void ShowInfo()
    {
        UISystem::Instance()->OpenInfoPopUp("Level complete! You earned <color=lime>$120</color>.", "", [](bool) {});
    }

    Routine Timeline()
    {
        co_await WaitForSecondsRealtime{0.3f};
        ShowNotificationsAndConfirm();
        co_await WaitForSecondsRealtime{6.0f};
        ShowInfo();
        co_await WaitForSecondsRealtime{4.0f};
        UISystem::Instance()->ShowGenericLoading();
        co_await WaitForSecondsRealtime{2.0f};
        UISystem::Instance()->CloseGenericLoading();
        Log::Info("Gallery: timeline finished");
    }
};
} // namespace

void StartUiGallery()
{
    auto started = std::make_shared<bool>(false);
    LevelLoader::afterLevelLoad.Subscribe([started](const std::string& scene) {
        if (*started || scene != "MainLevel")
        {
            return;
        }
        *started = true;
        GameObject* director = GameObject::Create("UiGallery");
        GameObject::DontDestroyOnLoad(director);
        director->AddComponent<UiGalleryDirector>();
        Log::Info("Gallery: showing the interface");
    });
}
