/*
 * Keeps a scene's list of owned root objects: roots enter and leave as unique_ptrs, and teardown
 * empties the list through ObjectDestroyer.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectDestroyer.h"

#include <algorithm>
#include <cassert>

namespace engine
{

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() { DestroyAll(); }

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index)
{
    root->m_scene = this;
    // With three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int>(m_roots.size()))
    {
        m_roots.push_back(std::move(root));
    }
    else
    {
        m_roots.insert(m_roots.begin() + index, std::move(root));
    }
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* root)
{
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == root; });
    assert(it != m_roots.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_roots.erase(it);
    return owned;
}

void Scene::DestroyAll()
{
    // DestroyNow must take the root out of m_roots, or this loop never ends.
    while (!m_roots.empty())
    {
        ObjectDestroyer::DestroyNow(*m_roots.back());
    }
    m_loaded = false;
}

} // namespace engine
