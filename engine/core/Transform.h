// Position, rotation and scale of a GameObject, local to its parent, and the hierarchy API.
// World values are derived from the parent chain and cached until something up the chain moves;
// a change marks the subtree stale once (an already stale subtree is left alone, and children
// known to be stale are not visited), following links the transforms keep to their children.
// Transforms live in their own arena (TransformArena), so the transforms of one hierarchy built
// together lie together in memory. Every change also changes Version() for this transform and its
// descendants, so other systems (physics, navigation, rendering) can tell cheaply whether an
// object moved. Transforms belong to the main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TransformArena.h"

#include <cstdint>
#include <string_view>

namespace engine
{

class Transform final : public Component
{
public:
    Transform() = default;
    ~Transform() override;
    /// Transforms are made in the transform arena.
    static void* operator new(std::size_t bytes) { return TransformArena::Allocate(bytes); }
    /// Gives the slot back to the arena.
    static void operator delete(void* slot, std::size_t bytes) noexcept { TransformArena::Release(slot, bytes); }

    Vector3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q);
    /// SetLocalRotation(q) unless the local rotation is already what it would store (then nothing
    /// changes, not even Version()); true when it turned. Normalises `q` once.
    bool TurnLocalRotationTo(const Quaternion& q);
    Vector3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);
    /// Local rotation as Euler angles in degrees.
    Vector3 GetLocalEulerAngles() const { return EulerFromQuaternion(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return EulerFromQuaternion(GetRotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    /// World scale, ignoring skew.
    Vector3 GetLossyScale() const;
    /// Sets position and rotation in one step.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return GetRotation() * Vec3::Forward; }
    Vector3 Right() const { return GetRotation() * Vec3::Right; }
    Vector3 Up() const { return GetRotation() * Vec3::Up; }

    /// Local-to-world matrix (cached).
    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(GetRotation()) * d; }

    /// Moves by `delta` in world space.
    void Translate(const Vector3& delta) { SetPosition(GetPosition() + delta); }
    /// Rotates by Euler degrees in local space.
    void Rotate(const Vector3& degrees) { SetLocalRotation(m_localRotation * QuaternionFromEuler(degrees)); }
    /// Turns so that Forward() points at `target`.
    void LookAt(const Vector3& target, const Vector3& up = Vec3::Up);

    // Hierarchy (the GameObject owns its children; these are views and moves).
    Transform* GetParent() const;
    /// Re-parents under `parent` (null = scene root). With `worldPositionStays` the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The direct child with this name, or a path "a/b/c" of names; null if none.
    Transform* Find(std::string_view nameOrPath) const;
    /// True if this is `other` or below it.
    bool IsChildOf(const Transform& other) const;
    /// The top of this hierarchy.
    Transform& Root();

    /// Asks the processor to fetch what a change of `t` writes (a hint for loops over many objects).
    static void Prefetch(const Transform& t)
    {
        const char* from = reinterpret_cast<const char*>(&t.m_dirty);
        const char* end = reinterpret_cast<const char*>(&t.m_worldRotation + 1);
        for (; from < end; from += 64)
        {
            __builtin_prefetch(from, 1);
        }
    }

    /// Brings the world values of every stale transform up to date in one pass through the arena,
    /// in memory order (what LocalToWorld would compute on demand, computed ahead of a walk that
    /// reads many of them).
    static void RefreshWorldMatrices();

    /// Changes whenever this transform or one of its ancestors moves (never repeats a value).
    std::uint64_t Version() const;

private:
    friend class GameObject;
    /// Stamps this transform as changed and marks its subtree stale.
    void MarkDirty();
    void MarkSubtreeDirty();
    void Recompute() const;
    /// Moves this transform from its parent's child links to `parent`'s (null: none).
    void LinkUnder(Transform* parent);

    // The links and what a change writes sit together, ahead of the cached world values; the flag
    // comes first so that it takes the spare bytes at the end of the component's fields.
    mutable bool m_dirty = true; ///< when set, every descendant is set too
    /// When set, every child is stale: a move here need not visit them (a clean root of stale
    /// joints, moved every frame, costs no walk). Cleared when a child is brought up to date or a
    /// fresh one is linked.
    mutable bool m_childrenStale = true;
    Transform* m_parent = nullptr;     ///< the parent object's transform, kept by GameObject and SetParent
    Transform* m_firstChild = nullptr; ///< child links in no particular order (the object keeps the order)
    Transform* m_nextSibling = nullptr;
    Transform* m_prevSibling = nullptr;
    std::uint64_t m_version = 1; ///< stamp of this transform's own last change; Version() takes the chain's latest
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localPosition{0, 0, 0};
    Vector3 m_localScale{1, 1, 1};
    mutable Matrix4 m_localToWorld{1.0f};
    mutable Quaternion m_worldRotation{1, 0, 0, 0};
};

} // namespace engine
