// Base of every manager: one component per manager type T, found through Instance(). The first
// component of T that wakes up claims the type (isCreated); any later one destroys its own object.
// Every one registers with the start-up registry so the ordered start-up can initialise it. Instance()
// looks the component up (under a per-type lock) and, if there is none, creates one on an object
// that survives scene loads.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunStatic.h"
#include "engine/core/TypeName.h"
#include "game/framework/StartUpRegistry.h"

#include <mutex>
#include <vector>

template <class T> class QAV_Singleton : public engine::Component
{
public:
    /// The one instance of T, found or created on first use.
    static T* Instance();
    /// True once a component of T has woken up in this run (never reset).
    static bool isCreated() { return s_state->isCreated; }

    /// Singleton wake-up; managers that override Awake call QAV_Singleton<T>::Awake() first.
    void Awake() override
    {
        State& state = *s_state;
        if (state.isCreated)
        {
            engine::Object::Destroy(&GetGameObject()); // a duplicate
        }
        else
        {
            state.isCreated = true;
        }
        StartUpRegistry::Register(&GetGameObject());
    }

private:
    struct State
    {
        engine::Ref<T> _instance;
        bool isCreated = false;
        std::vector<T*> objs; ///< declared, never used
    };
    static inline engine::RunStatic<State> s_state;
    static inline std::mutex _lock;
};

template <class T> T* QAV_Singleton<T>::Instance()
{
    std::lock_guard<std::mutex> guard(_lock);
    State& state = *s_state;
    if (!state._instance)
    {
        std::vector<T*> found = engine::FindObjectsOfType<T>(false);
        state._instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1)
        {
            engine::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                               "singleton! Reopenning the scene might fix it.");
            return state._instance.Get();
        }
        if (!state._instance)
        {
            engine::GameObject* singleton = engine::GameObject::Create("(singleton) " + engine::TypeName<T>());
            T* component = singleton->AddComponent<T>();
            state._instance = component;
            engine::GameObject::DontDestroyOnLoad(singleton);
            engine::Log::Info("[Singleton] An instance of " + engine::TypeName<T>() + " is needed in the scene, so '" +
                              singleton->GetName() + " (GameObject)' was created with DontDestroyOnLoad.");
        }
    }
    return state._instance.Get();
}
