/*
 * Forwards ray casts to the current PhysicsWorld and holds gravity and the layer-ignore table as
 * process-wide settings, which can be set before a world exists. The two reach the world
 * differently: it compares gravity with its last applied value when it applies changes, while a
 * change to the table is pushed through Refilter.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <array>

namespace engine
{
namespace
{
Vector3 g_gravity{0.0f, -9.81f, 0.0f};
// Kept symmetric: ignoring layers 4 and 5 sets 0x20 in entry 4 and 0x10 in entry 5. All zero at
// the start, so no pair is ignored.
std::array<std::uint32_t, 32> g_ignoreMasks{}; // bit b of entry a: layers a and b ignore each other
// Not reset once set, so the warning appears once per process, even if a world comes and goes
// later.
bool g_warnedNoWorld = false;

PhysicsWorld* WorldForQuery()
{
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world && !g_warnedNoWorld)
    {
        g_warnedNoWorld = true;
        Log::Warning("Physics: ray cast with no PhysicsWorld installed; nothing is hit");
    }
    return world;
}
} // namespace

Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers)
{
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = WorldForQuery();
    // Without a world the call stops at the null check and leaves hit as the caller passed it.
    return world && world->Raycast(ray, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = WorldForQuery();
    return world ? world->RaycastAll(ray, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

Vector3 Physics::Gravity() { return g_gravity; }
void Physics::SetGravity(const Vector3& g) { g_gravity = g; }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
    {
        Log::Error("Physics: IgnoreLayerCollision(" + std::to_string(layerA) + ", " + std::to_string(layerB) +
                   "): layers must be 0..31");
        return;
    }
    const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    // With layerA equal to layerB, both statements change the same bit of the same entry, so the
    // second repeats the first harmlessly.
    g_ignoreMasks[layerA] = ignore ? g_ignoreMasks[layerA] | bitB : g_ignoreMasks[layerA] & ~bitB;
    g_ignoreMasks[layerB] = ignore ? g_ignoreMasks[layerB] | bitA : g_ignoreMasks[layerB] & ~bitA;
    // Refilter only marks proxies and bodies dirty; their pairs are rebuilt when the world next
    // applies changes.
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->Refilter();
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return LayersIgnored(layerA, layerB); }

bool LayersIgnored(int layerA, int layerB)
{
    // Keeps the index and the shift in range; layers outside 0..31 count as not ignored.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
    {
        return false;
    }
    return (g_ignoreMasks[layerA] >> layerB) & 1u;
}

} // namespace engine
