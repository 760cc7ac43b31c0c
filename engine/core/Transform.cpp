/*
 * Stores a local pose per transform and derives the world matrix and rotation only when they are
 * read. A setter writes local fields and calls MarkDirty, which takes a new stamp and marks the
 * subtree stale; a world getter then runs Recompute, which brings the ancestors up to date first.
 * The hierarchy is held twice: in the owning, ordered child lists of the GameObjects, used by the
 * sibling, child and Find calls, and in the transforms' own links, used for staleness and Version.
 * SetParent has to change both together.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TransformMath.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine
{

namespace
{
/// Hands out change stamps: each is larger than every one before, across all transforms.
std::uint64_t g_changeClock = 1;
} // namespace

void Transform::MarkDirty()
{
    // Stamped even when already stale: a system that compares Version() without reading the matrix
    // would otherwise miss the second of two moves.
    m_version = ++g_changeClock;
    if (!m_dirty)
    {
        MarkSubtreeDirty(); // a stale transform's descendants are stale already
    }
}

void Transform::MarkSubtreeDirty()
{
    m_dirty = true;
    // This transform may have been read and made fresh while its children stayed stale; the flag
    // then saves visiting them again.
    if (m_childrenStale)
    {
        return; // and so are their descendants
    }
    for (Transform* child = m_firstChild; child; child = child->m_nextSibling)
    {
        if (!child->m_dirty)
        {
            child->MarkSubtreeDirty();
        }
    }
    m_childrenStale = true;
}

Transform::~Transform()
{
    // An object's children go before its components, so only a transform detached from its
    // object by hand could still have children here: they forget it.
    for (Transform* child = m_firstChild; child;)
    {
        Transform* next = child->m_nextSibling;
        child->m_parent = nullptr;
        child->m_nextSibling = child->m_prevSibling = nullptr;
        child = next;
    }
    m_firstChild = nullptr;
    // Takes this transform out of its parent's list, which would otherwise keep a pointer to a
    // destroyed child.
    LinkUnder(nullptr);
}

void Transform::LinkUnder(Transform* parent)
{
    // Unlinking needs no search: the previous sibling, or the parent's m_firstChild when this one
    // is the head, is pointed past it.
    if (m_parent)
    {
        (m_prevSibling ? m_prevSibling->m_nextSibling : m_parent->m_firstChild) = m_nextSibling;
        if (m_nextSibling)
        {
            m_nextSibling->m_prevSibling = m_prevSibling;
        }
    }
    m_prevSibling = nullptr;
    m_nextSibling = nullptr;
    m_parent = parent;
    if (parent)
    {
        m_nextSibling = parent->m_firstChild;
        if (m_nextSibling)
        {
            m_nextSibling->m_prevSibling = this;
        }
        parent->m_firstChild = this;
        // A fresh child breaks the promise that every child is stale; with the flag left set, the
        // next MarkSubtreeDirty on the parent would pass this child by.
        if (!m_dirty)
        {
            parent->m_childrenStale = false;
        }
    }
}

std::uint64_t Transform::Version() const
{
    // Stamps only grow, and a move of any ancestor (or a change of parent) stamps a transform on
    // the chain, so the chain's latest stamp changes exactly when this transform may have moved.
    std::uint64_t version = m_version;
    for (const Transform* p = m_parent; p; p = p->m_parent)
    {
        version = std::max(version, p->m_version);
    }
    return version;
}

void Transform::Recompute() const
{
    const Matrix4 local = TranslateRotateScale(m_localPosition, m_localRotation, m_localScale);
    if (const Transform* parent = m_parent)
    {
        const Transform& p = *parent;
        // If the parent is stale, LocalToWorld() recomputes it first, so the calls climb to the
        // nearest fresh ancestor and work back down; GetRotation() then finds its value ready.
        m_localToWorld = MultiplyMatrices(p.LocalToWorld(), local);
        m_worldRotation = p.GetRotation() * m_localRotation;
        p.m_childrenStale = false; // this one is about to be fresh
    }
    else
    {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
    }
    m_dirty = false;
}

void Transform::RefreshWorldMatrices()
{
    // Slot order need not put parents before children: a child met first recomputes its stale
    // ancestors, and the walk later finds those fresh and skips them. The arena's mutex is held
    // throughout, so nothing called here may create or destroy a transform.
    TransformArena::ForEachLive(
        [](void* slot)
        {
            const Transform& t = *static_cast<const Transform*>(slot);
            if (t.m_dirty)
            {
                t.Recompute();
            }
        });
}

const Matrix4& Transform::LocalToWorld() const
{
    if (m_dirty)
    {
        Recompute();
    }
    return m_localToWorld;
}

Matrix4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Transform::SetLocalPosition(const Vector3& p)
{
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    m_localRotation = glm::normalize(q);
    MarkDirty();
}

bool Transform::TurnLocalRotationTo(const Quaternion& q)
{
    // Normalised before comparing because the stored rotation is. The test is exact, component by
    // component, so -q counts as a turn although it is the same rotation as q.
    const Quaternion unit = glm::normalize(q);
    if (m_localRotation == unit)
    {
        return false;
    }
    m_localRotation = unit;
    MarkDirty();
    return true;
}

void Transform::SetLocalScale(const Vector3& s)
{
    m_localScale = s;
    MarkDirty();
}

Vector3 Transform::GetPosition() const { return Vector3(LocalToWorld()[3]); }

void Transform::SetPosition(const Vector3& p)
{
    if (const Transform* parent = m_parent) // the parent object's transform, without reading the object
    {
        SetLocalPosition(parent->InverseTransformPoint(p));
    }
    else
    {
        SetLocalPosition(p);
    }
}

Quaternion Transform::GetRotation() const
{
    if (m_dirty)
    {
        Recompute();
    }
    return m_worldRotation;
}

void Transform::SetRotation(const Quaternion& q)
{
    if (const Transform* parent = m_parent)
    {
        SetLocalRotation(glm::inverse(parent->GetRotation()) * q);
    }
    else
    {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    if (const Transform* parent = m_parent)
    {
        const Transform& t = *parent;
        // Both fields are written directly so that a single MarkDirty, and a single stamp, covers
        // the pair.
        m_localRotation = glm::normalize(glm::inverse(t.GetRotation()) * q);
        m_localPosition = t.InverseTransformPoint(p);
    }
    else
    {
        m_localRotation = glm::normalize(q);
        m_localPosition = p;
    }
    MarkDirty();
}

Vector3 Transform::GetLossyScale() const
{
    Vector3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent)
    {
        // Multiplies axis by axis without regard to rotation: a parent scale of (2, 1, 1) and a
        // local (3, 1, 1) give (6, 1, 1).
        s *= p->m_localScale;
    }
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorld() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Vector3(WorldToLocal() * Vector4(p, 1.0f)); }

void Transform::LookAt(const Vector3& target, const Vector3& up)
{
    Vector3 dir = target - GetPosition();
    if (glm::length(dir) > 1e-6f)
    {
        SetRotation(LookRotation(dir, up));
    }
}

Transform* Transform::GetParent() const { return m_parent; }

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    GameObject& self = GetGameObject();
    GameObject* newParent = parent ? &parent->GetGameObject() : nullptr;
    if (newParent == self.m_parent)
    {
        return;
    }
    // The walk starts at the new parent itself, so parenting an object to itself is refused too; a
    // cycle would make the loops that climb the parents endless.
    for (GameObject* p = newParent; p; p = p->m_parent)
    {
        if (p == &self)
        {
            Log::Error("Cannot parent '" + self.GetName() + "' under its own descendant");
            return;
        }
    }
    // Read before any link changes, since these values come from the old parent chain.
    const Vector3 worldPos = GetPosition();
    const Quaternion worldRot = GetRotation();
    const Vector3 worldScale = GetLossyScale();

    std::unique_ptr<GameObject> owned =
        self.m_parent ? self.m_parent->DetachChild(&self) : self.m_scene->DetachRoot(&self);
    if (newParent)
    {
        owned->m_parent = newParent;
        LinkUnder(parent);
        owned->SetSceneRecursive(newParent->m_scene);
        newParent->m_children.push_back(std::move(owned));
    }
    else
    {
        Scene* scene = self.m_scene;
        scene->AddRoot(std::move(owned));
        LinkUnder(nullptr);
    }

    if (worldPositionStays)
    {
        if (parent)
        {
            m_localPosition = parent->InverseTransformPoint(worldPos);
            m_localRotation = glm::normalize(glm::inverse(parent->GetRotation()) * worldRot);
            Vector3 ps = parent->GetLossyScale();
            // Divides out the new parent's scale per axis: a world scale of 6 under a parent scale
            // of 2 stores 3. Where the parent's scale is 0, 0 is stored instead of dividing by it.
            m_localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                   ps.z != 0 ? worldScale.z / ps.z : 0);
        }
        else
        {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    // Needed even when the local values were kept: a new parent chain means new world values.
    MarkDirty();
    if (!Lifecycle::InConstruction())
    {
        Lifecycle::Current().RefreshActivity(self);
    }
}

int Transform::GetChildCount() const { return static_cast<int>(GetGameObject().m_children.size()); }

Transform* Transform::GetChild(int index) const
{
    const auto& children = GetGameObject().m_children;
    if (index < 0 || index >= static_cast<int>(children.size()))
    {
        Log::Error("Transform child index " + std::to_string(index) + " out of range for '" +
                   GetGameObject().GetName() + "'");
        return nullptr;
    }
    return &children[static_cast<std::size_t>(index)]->GetTransform();
}

namespace
{
template <class List> int IndexIn(const List& list, const GameObject* object)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].get() == object)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <class List> void MoveTo(List& list, int from, int to)
{
    // The index counts in the finished list, as the insert follows the erase: moving item 0 of A B
    // C D to 2 leaves B C D, then B C A D. An index past either end lands on that end.
    to = std::clamp(to, 0, static_cast<int>(list.size()) - 1);
    auto item = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(item));
}
} // namespace

int Transform::GetSiblingIndex() const
{
    const GameObject& self = GetGameObject();
    return self.m_parent ? IndexIn(self.m_parent->m_children, &self) : IndexIn(self.m_scene->m_roots, &self);
}

void Transform::SetSiblingIndex(int index)
{
    // Only the owning list is reordered; the transforms' links carry no order, so nothing goes
    // stale.
    GameObject& self = GetGameObject();
    int from = GetSiblingIndex();
    if (self.m_parent)
    {
        MoveTo(self.m_parent->m_children, from, index);
    }
    else
    {
        MoveTo(self.m_scene->m_roots, from, index);
    }
}

void Transform::SetAsLastSibling()
{
    const GameObject& self = GetGameObject();
    SetSiblingIndex(static_cast<int>(self.m_parent ? self.m_parent->m_children.size() : self.m_scene->m_roots.size()) -
                    1);
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name is taken for good: with two children named a, only
        // the first is searched for a/b. An empty path, or the rest after a trailing slash, yields
        // the transform reached so far.
        for (const auto& child : current->GetGameObject().m_children)
        {
            if (child->GetName() == name)
            {
                next = &child->GetTransform();
                break;
            }
        }
        if (!next)
        {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const GameObject* p = &GetGameObject(); p; p = p->m_parent)
    {
        if (&p->GetTransform() == &other)
        {
            return true;
        }
    }
    return false;
}

Transform& Transform::Root()
{
    GameObject* p = &GetGameObject();
    while (p->m_parent)
    {
        p = p->m_parent;
    }
    return p->GetTransform();
}

} // namespace engine
