// Base of the collider components: a shape on an object that ray casts can hit and that raises
// trigger callbacks. While active and enabled it is registered with the installed PhysicsWorld,
// which follows its transform (moved objects only) and builds the physics shape; the collider
// itself never touches the physics library.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine
{

class Rigidbody;
class PhysicsWorld;
struct PhysicsProxy;

/// Kind of shape a collider describes.
enum class ColliderShape
{
    Box,
    Sphere,
    Capsule,
    Mesh
};

class Collider : public Component
{
public:
    ~Collider() override;

    /// True for a trigger volume: it raises OnTriggerEnter/Exit and never blocks bodies.
    bool IsTrigger() const { return m_isTrigger; }
    /// Makes this collider a trigger or a solid shape (seen by the next physics step).
    void SetIsTrigger(bool trigger);
    /// The rigid body on this object or its nearest ancestor that has one, or null.
    Rigidbody* AttachedRigidbody() const;
    /// Kind of shape (for the physics world).
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Tells the physics world that the shape's parameters changed.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    PhysicsProxy* m_proxy = nullptr; ///< owned by the PhysicsWorld while registered
    bool m_isTrigger = false;
};

} // namespace engine
