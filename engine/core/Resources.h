// Assets by path. A prefab is a builder function registered under a resource path
// ("Prefabs/_UI/UI_LoadingCanvas"); Instantiate builds a fresh object tree from it. Other assets
// (sounds, materials, data) are shared objects added under their path by the subsystem that owns
// them. Everything under a folder can be listed. Owned by the Engine; paths never touch the disk.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine
{

class GameObject;
class Transform;
class Scene;

/// Fills the root object of a new instance (components, children).
using PrefabBuilder = std::function<void(GameObject& root)>;

/// A registered prefab: its resource path, its name (the last path part) and its builder.
class Prefab
{
public:
    Prefab(std::string path, PrefabBuilder builder);
    const std::string& GetPath() const { return m_path; }
    /// The asset's object name, e.g. "UI_LoadingCanvas".
    const std::string& GetName() const { return m_name; }
    /// An inactive copy kept as the asset itself, for reading its settings without instantiating.
    /// It never wakes up and is not found by scene searches.
    GameObject& Asset() const;

private:
    friend class Resources;
    std::string m_path;
    std::string m_name;
    PrefabBuilder m_builder;
    mutable GameObject* m_asset = nullptr;
};

class Resources
{
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    /// Registers (or replaces) the prefab at `path`.
    static void RegisterPrefab(std::string path, PrefabBuilder builder);
    /// The prefab at `path`, or null with a warning naming the path.
    static const Prefab* LoadPrefab(std::string_view path);
    /// Adds a shared asset of any type at `path`.
    template <class T> static void Add(std::string path, std::shared_ptr<T> asset)
    {
        AddAny(std::move(path), std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(asset)));
    }
    /// The asset of type T at `path`, or null.
    template <class T> static std::shared_ptr<T> Load(std::string_view path)
    {
        return std::static_pointer_cast<T>(LoadAny(path, std::type_index(typeid(T))));
    }
    /// Every registered path (prefabs and assets) under `folder` (a path prefix ending at a '/').
    static std::vector<std::string> ListPaths(std::string_view folder);

    /// Destroys the prefabs' asset copies (engine shutdown); they are rebuilt if asked for again.
    static void DestroyAssets();

    /// Builds a new instance of `prefab`, named "<name>(Clone)", as a root of the active scene or
    /// the last child of `parent`. Its objects wake up (Awake, OnEnable) once the whole tree exists.
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

private:
    static Resources& Current();
    static void AddAny(std::string path, std::type_index type, std::shared_ptr<void> asset);
    static std::shared_ptr<void> LoadAny(std::string_view path, std::type_index type);
    friend class Prefab;

    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> m_prefabs;
    std::map<std::string, std::pair<std::type_index, std::shared_ptr<void>>, std::less<>> m_assets;
    std::unique_ptr<Scene> m_assetScene;
};

/// Shorthand for Resources::Instantiate.
inline GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr)
{
    return Resources::Instantiate(prefab, parent);
}

} // namespace engine
