// Switches between the game's scenes. Around each load it tells listeners (beforeLevelLoad with
// the requested scene, afterLevelLoad with the loaded one), stops all audio through the hook the
// audio manager fills, covers the view with the loading screen while pooled objects are taken back,
// loads the scene and removes the loading screen once the scene is in place and no registered
// loading object is pending.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunStatic.h"
#include "game/framework/GameLevels.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/framework/UILevelLoading.h"

#include <functional>
#include <string>
#include <vector>

class LevelLoader : public QAV_Singleton<LevelLoader>, public IInitCallBack
{
public:
    /// Raised at the start of a load with the requested scene's name.
    static inline engine::Event<std::string> beforeLevelLoad;
    /// Raised when a scene has been loaded, with the active scene's name.
    static inline engine::Event<std::string> afterLevelLoad;

    /// Resource path of the loading screen.
    static constexpr const char* kLoadingCanvasPath = "Prefabs/_UI/UI_LoadingCanvas";

    engine::Ref<engine::GameObject> levelLoadingScreen;
    engine::Ref<UILevelLoading> levelLoadingScript;
    /// Name of the scene that was active when the last load was requested.
    std::string prevLevel;
    /// The pending load's callback; cleared once run.
    std::function<void()> onLoadCallback;
    bool isLoadComplete = false;
    float fadeOutTime = 0.0f, fadeInTime = 0.0f;

    /// Objects that must finish loading before the loading screen goes away.
    static std::vector<engine::Ref<engine::GameObject>>& loadingObjects() { return *s_loadingObjects; }
    static void RegisterLoadingObject(engine::GameObject* obj);
    static void UnregisterLoadingObject(engine::GameObject* obj);
    /// Stops every sound at the start of a load; filled by the audio manager when it wakes up
    /// (empty: there is nothing to stop).
    static std::function<void()>& stopAllAudio() { return *s_stopAllAudio; }

    void Init(std::function<void()> callBack) override;
    /// Loads a scene; `callback` (may be empty) runs once it has loaded.
    void LoadLevel(GameLevels levelName, bool showLoading, std::function<void()> callback);
    void ShowLevelLoading(std::function<void()> callback);
    void HideLoading();

    void OnDestroy() override;

private:
    engine::Routine StartLoadLevel(GameLevels levelName, bool showLoading);
    engine::Routine LoadLevelAsynchronously(GameLevels levelName);
    engine::Routine WaitForLoadingObjects();
    void OnSceneLoaded();

    static inline engine::RunStatic<std::vector<engine::Ref<engine::GameObject>>> s_loadingObjects;
    static inline engine::RunStatic<std::function<void()>> s_stopAllAudio;
    engine::SubscriptionId m_sceneLoaded = 0;
};
