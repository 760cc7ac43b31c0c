/*
 * Runs a scene change as a chain of callbacks and routines. LoadLevel stores the callback and
 * starts the chain, which stops the audio, optionally waits for the loading screen, and asks for
 * the scene. The scene manager's loaded event then enters OnSceneLoaded, which tells listeners,
 * runs the callback and lets a routine remove the screen. Init must have run first, since it makes
 * that subscription.
 */
#include "game/framework/LevelLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/StartUpRegistry.h"

#include <algorithm>

using namespace engine;

void LevelLoader::RegisterLoadingObject(GameObject* obj)
{
    auto& list = loadingObjects();
    // Keeps an object in the list at most once, however often it registers.
    if (std::none_of(list.begin(), list.end(), [obj](const Ref<GameObject>& r) { return r.Get() == obj; }))
    {
        list.push_back(obj);
    }
}

void LevelLoader::UnregisterLoadingObject(GameObject* obj)
{
    std::erase_if(loadingObjects(), [obj](const Ref<GameObject>& r) { return r.Get() == obj; });
}

void LevelLoader::Init(std::function<void()> callBack)
{
    // Without the prefab both screen references stay empty, and ShowLevelLoading then runs its
    // callback directly, so loading works with no screen.
    if (const Prefab* prefab = Resources::LoadPrefab(kLoadingCanvasPath))
    {
        GameObject* screen = Resources::Instantiate(*prefab);
        screen->GetTransform().SetParent(&GetTransform());
        screen->GetTransform().SetLocalPosition(Vec3::Zero);
        screen->SetActive(false);
        levelLoadingScreen = screen;
        levelLoadingScript = screen->GetComponent<UILevelLoading>();
    }
    m_sceneLoaded = SceneManager::SceneLoaded().Subscribe([this](Scene&) { OnSceneLoaded(); });
    StartUpRegistry::UnRegister(&GetGameObject());
    if (callBack)
    {
        callBack();
    }
}

void LevelLoader::OnDestroy()
{
    // Zero means Init never subscribed. The handler captures this loader, so it must be removed
    // before the loader goes.
    if (m_sceneLoaded != 0)
    {
        SceneManager::SceneLoaded().Unsubscribe(m_sceneLoaded);
    }
}

void LevelLoader::LoadLevel(GameLevels levelName, bool showLoading, std::function<void()> callback)
{
    // There is a single slot, so a new request replaces a callback that is still waiting.
    onLoadCallback = std::move(callback);
    Log::Info("Loading scene '" + ToString(levelName) + "'");
    if (beforeLevelLoad.HasListeners())
    {
        beforeLevelLoad.Raise(ToString(levelName));
    }
    prevLevel = SceneManager::GetActiveScene().GetName();
    // A pause or slow motion left in the time scale would otherwise carry over into the load.
    Time::SetTimeScale(1.0f);
    StartRoutine(StartLoadLevel(levelName, showLoading));
}

Routine LevelLoader::StartLoadLevel(GameLevels levelName, bool showLoading)
{
    if (const std::function<void()>& stopAudio = stopAllAudio())
    {
        stopAudio();
    }
    if (showLoading)
    {
        // The loading screen may call back later, so the lambda holds a Ref it can test instead of
        // a bare pointer to the loader.
        Ref<LevelLoader> self(this);
        ShowLevelLoading(
            [self, levelName]
            {
                if (!self)
                {
                    return;
                }
                // Pooled items are taken back only on this path, once the screen reports back and
                // before the scene is requested.
                ObjectPool::Instance()->DisablePoolItems();
                self->StartRoutine(self->LoadLevelAsynchronously(levelName));
            });
    }
    else
    {
        StartRoutine(LoadLevelAsynchronously(levelName));
    }
    co_await NextFrame{};
}

Routine LevelLoader::LoadLevelAsynchronously(GameLevels levelName)
{
    SceneManager::LoadSceneAsync(ToString(levelName));
    co_await NextFrame{};
}

void LevelLoader::OnSceneLoaded()
{
    Log::Info("Scene '" + SceneManager::GetActiveScene().GetName() + "' loaded");
    StartRoutine(WaitForLoadingObjects());
    if (afterLevelLoad.HasListeners())
    {
        afterLevelLoad.Raise(SceneManager::GetActiveScene().GetName());
    }
    if (onLoadCallback)
    {
        // The slot is emptied before the call, so a callback that itself calls LoadLevel can store
        // a new one without it being cleared afterwards.
        std::function<void()> callback = std::move(onLoadCallback);
        onLoadCallback = nullptr;
        callback();
    }
}

Routine LevelLoader::WaitForLoadingObjects()
{
    // Waiting for the end of the frame lets listeners and the load callback, which run in the same
    // frame, still register loading objects.
    co_await WaitForEndOfFrame{};
    while (!loadingObjects().empty())
    {
        // Destroyed objects can no longer unregister themselves, so their dead references are
        // dropped each frame. With two entries, one unregistered and one destroyed, the list
        // empties and the wait ends.
        std::erase_if(loadingObjects(), [](const Ref<GameObject>& r) { return !r.IsValid(); });
        if (loadingObjects().empty())
        {
            break;
        }
        co_await NextFrame{};
    }
    // Reached after every load, including those that asked for no loading screen.
    HideLoading();
}

void LevelLoader::ShowLevelLoading(std::function<void()> callback)
{
    if (levelLoadingScript)
    {
        levelLoadingScript->ShowLoading(std::move(callback));
    }
    else if (callback)
    {
        callback(); // no loading screen: go on at once
    }
}

void LevelLoader::HideLoading()
{
    if (levelLoadingScript)
    {
        levelLoadingScript->HideLoading();
    }
}
