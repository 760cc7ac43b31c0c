/*
 * Subscribes to the scene-loaded event on waking and unsubscribes on destruction, since the
 * handler captures this component by raw pointer.
 */
#include "game/framework/PersistentObject.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/framework/GameTags.h"

using namespace engine;

void PersistentObject::Awake()
{
    GameObject::DontDestroyOnLoad(&GetGameObject());
    m_sceneLoaded = SceneManager::SceneLoaded().Subscribe([this](Scene&) { OnSceneLoaded(); });
}

void PersistentObject::OnDestroy()
{
    if (m_sceneLoaded != 0)
    {
        SceneManager::SceneLoaded().Unsubscribe(m_sceneLoaded);
        m_sceneLoaded = 0;
    }
}

void PersistentObject::OnSceneLoaded()
{
    std::vector<GameObject*> found = GameObject::FindGameObjectsWithTag(Tags::GetTagFor(GameTags::PersistenObject));
    // Starts at 1 so that one tagged object survives; with none or one found, nothing is
    // destroyed.
    for (std::size_t i = 1; i < found.size(); ++i)
    {
        Object::Destroy(found[i]);
    }
}
