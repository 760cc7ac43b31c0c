/*
 * Maps paths to prefab builders and to shared assets, and builds object trees from the prefabs.
 * Instantiate runs a builder on a fresh root in the live game, while Prefab::Asset runs the same
 * builder once on a root in a separate asset scene. Both bracket the builder with
 * BeginConstruction and EndConstruction, but only Instantiate goes on to wake the result.
 */
#include "engine/core/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"

#include <cassert>

namespace engine
{
namespace
{
std::string LastPart(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// The name is taken from m_path, as the parameter has been moved from by then. This relies on
// m_path being declared before m_name.
Prefab::Prefab(std::string path, PrefabBuilder builder)
    : m_path(std::move(path)), m_name(LastPart(m_path)), m_builder(std::move(builder))
{
}

GameObject& Prefab::Asset() const
{
    if (m_asset == nullptr)
    {
        Scene& scene = *Resources::Current().m_assetScene;
        std::unique_ptr<GameObject> root(new GameObject(m_name, &scene));
        // The scene takes ownership on the next line; this pointer only observes, and
        // DestroyAssets has to reset it.
        m_asset = root.get();
        scene.AddRoot(std::move(root));
        Lifecycle::BeginConstruction(); // assets never wake up
        m_builder(*m_asset);
        Lifecycle::EndConstruction();
    }
    return *m_asset;
}

Resources::Resources() : m_assetScene(std::make_unique<Scene>("Assets", -1)) {}

Resources::~Resources() { m_assetScene.reset(); }

Resources& Resources::Current()
{
    return ServiceSlot<Resources>::Current("no engine is running", [] { return new Resources(); });
}

void Resources::RegisterPrefab(std::string path, PrefabBuilder builder)
{
    Resources& self = Current();
    // The path is copied here because the next line still needs it as the map key. Registering a
    // path again deletes its earlier Prefab, which ends pointers that LoadPrefab gave out for it.
    auto prefab = std::make_unique<Prefab>(path, std::move(builder));
    self.m_prefabs[std::move(path)] = std::move(prefab);
}

const Prefab* Resources::LoadPrefab(std::string_view path)
{
    Resources& self = Current();
    auto it = self.m_prefabs.find(path);
    if (it == self.m_prefabs.end())
    {
        Log::Warning("Resources: no prefab at '" + std::string(path) + "'");
        return nullptr;
    }
    return it->second.get();
}

void Resources::AddAny(std::string path, std::type_index type, std::shared_ptr<void> asset)
{
    Current().m_assets.insert_or_assign(std::move(path), std::make_pair(type, std::move(asset)));
}

std::shared_ptr<void> Resources::LoadAny(std::string_view path, std::type_index type)
{
    Resources& self = Current();
    auto it = self.m_assets.find(path);
    // The type must match exactly: an asset added as a derived class is not found through its base
    // class.
    if (it == self.m_assets.end() || it->second.first != type)
    {
        return nullptr;
    }
    return it->second.second;
}

std::vector<std::string> Resources::ListPaths(std::string_view folder)
{
    Resources& self = Current();
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/')
    {
        // With the slash added, "UI" lists "UI/Menu" but not "UIOld/Menu". An empty folder matches
        // every path.
        prefix += '/';
    }
    std::vector<std::string> out;
    for (const auto& [path, prefab] : self.m_prefabs)
    {
        if (path.compare(0, prefix.size(), prefix) == 0)
        {
            out.push_back(path);
        }
    }
    for (const auto& [path, asset] : self.m_assets)
    {
        if (path.compare(0, prefix.size(), prefix) == 0)
        {
            out.push_back(path);
        }
    }
    return out;
}

void Resources::DestroyAssets()
{
    Resources& self = Current();
    for (auto& [path, prefab] : self.m_prefabs)
    {
        // Cleared so that the next Asset call builds a new copy instead of returning a deleted
        // one.
        prefab->m_asset = nullptr;
    }
    self.m_assetScene->DestroyAll();
}

GameObject* Resources::Instantiate(const Prefab& prefab, Transform* parent)
{
    Lifecycle::BeginConstruction();
    GameObject* root = GameObject::Create(prefab.GetName() + "(Clone)", parent);
    prefab.m_builder(*root);
    Lifecycle::EndConstruction();
    // Still being in construction here means that this call came from within another construction,
    // so the new tree is not woken at this point.
    if (!Lifecycle::InConstruction())
    {
        Lifecycle::Current().RefreshActivity(*root);
    }
    return root;
}

} // namespace engine
