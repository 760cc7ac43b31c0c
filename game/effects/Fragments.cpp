/*
 * Scatters an object's children as physics pieces, then flies them to a corner of the screen and
 * puts the object away. Awake records the pieces and their random start points once, and each
 * Initialize replays the burst from those points. A delayed call leads to FlyToCorner, whose
 * tweens report to Arrived, and the last arrival ends the burst. The arrival count is shared by
 * these steps and must be reset for each run.
 */
#include "game/effects/Fragments.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenService.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

#include <cmath>

using namespace engine;

namespace
{
/// The effects' own random numbers: a burst never disturbs the game's seeded stream.
RandomStream& EffectRandom()
{
    static RandomStream stream(0x46524147u);
    return stream;
}

Vector3 RandomUnitVector()
{
    RandomStream& r = EffectRandom();
    for (;;)
    {
        // Points outside the unit sphere are drawn again so that the cube's corners do not favour
        // some directions; a length near 0 is refused because the division would blow up.
        const Vector3 v(r.Value() * 2.0f - 1.0f, r.Value() * 2.0f - 1.0f, r.Value() * 2.0f - 1.0f);
        const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (len > 0.01f && len <= 1.0f)
        {
            return v * (1.0f / len);
        }
    }
}
} // namespace

void Fragments::Awake() { GeneratePoints(); }

void Fragments::GeneratePoints()
{
    fragments.clear();
    m_startPoints.clear();
    // Index 0 is the object itself, which is why the loops over the pieces start at 1.
    fragments.push_back(&GetTransform());
    for (int i = 0; i < GetTransform().GetChildCount(); ++i)
    {
        Transform* child = GetTransform().GetChild(i);
        fragments.push_back(child);
        const Vector3 p = RandomUnitVector() * kSpread;
        child->SetLocalPosition(p);
        m_startPoints.push_back(p);
    }
}

void Fragments::Initialize()
{
    // Drops a FlyToCorner call still pending from an earlier run.
    Tweens::KillTweensOf(this);
    fragTweenCompleteCount = 0;
    std::size_t child = 0;
    for (std::size_t i = 1; i < fragments.size(); ++i)
    {
        Transform* piece = fragments[i].Get();
        if (piece == nullptr)
        {
            continue;
        }
        Tweens::KillTweensOf(piece);
        if (child < m_startPoints.size())
        {
            piece->SetLocalPosition(m_startPoints[child++]);
        }
        if (auto* mr = piece->GetGameObject().GetComponent<MeshRenderer>())
        {
            mr->SetEnabled(true);
        }
        if (auto* rb = piece->GetGameObject().GetComponent<Rigidbody>())
        {
            // A piece that has flown before was left kinematic and would ignore the velocity.
            rb->SetIsKinematic(false);
            // Outwards from the centre and up a little, so the burst opens before it falls.
            const Vector3 out = piece->GetLocalPosition() * (1.0f / kSpread);
            // Start points are unit vectors times kSpread, so out has length 1: a piece on the +x
            // side leaves at (2.5, 2, 0).
            rb->SetVelocity(out * 2.5f + Vector3(0.0f, 2.0f, 0.0f));
        }
    }
    Tweens::DelayedCall(kScatterSeconds, [this] { FlyToCorner(); }).SetTarget(this);
}

Vector3 Fragments::CornerPoint() const
{
    const Camera* cam = Camera::main();
    if (cam == nullptr)
    {
        // Without a camera the pieces gather at the burst's own position.
        return GetTransform().GetPosition();
    }
    return cam->ScreenToWorldPoint(
        Vector3(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), 0.0f));
}

void Fragments::FlyToCorner()
{
    const Vector3 corner = CornerPoint();
    // With no pieces no tween would ever call Arrived, so a pooled object is returned here.
    if (fragments.size() <= 1)
    {
        ObjectPool* pool = ObjectPool::Instance();
        if (GetComponent<PoolItem>() != nullptr && pool != nullptr)
        {
            pool->ReturnItemToPool(&GetGameObject());
        }
        return;
    }
    for (std::size_t i = 1; i < fragments.size(); ++i)
    {
        Transform* piece = fragments[i].Get();
        if (piece == nullptr)
        {
            // A missing piece has no tween to finish, so it is counted now; otherwise the total
            // would never be reached.
            ++fragTweenCompleteCount;
            continue;
        }
        if (auto* rb = piece->GetGameObject().GetComponent<Rigidbody>())
        {
            // Physics must let go of the piece, or gravity and the tween would both move it.
            rb->SetIsKinematic(true);
        }
        RandomStream& r = EffectRandom();
        const float seconds = kMinFlightSeconds + r.Value() * (kMaxFlightSeconds - kMinFlightSeconds);
        // Tied to the piece (it ends with it); OnDisable ends it with the burst.
        Ref<Transform> ref = piece;
        Tweens::Move(*piece, corner, seconds)
            .SetEase(Ease::OutCubic)
            .OnComplete(
                [this, ref]
                {
                    if (ref)
                    {
                        Arrived(*ref.Get());
                    }
                });
    }
}

void Fragments::Arrived(Transform& piece)
{
    if (auto* mr = piece.GetGameObject().GetComponent<MeshRenderer>())
    {
        mr->SetEnabled(false);
    }
    ++fragTweenCompleteCount;
    // The object itself at index 0 is not counted: with 8 children the list holds 9, and the
    // eighth arrival ends the burst.
    if (fragTweenCompleteCount >= static_cast<int>(fragments.size()) - 1)
    {
        GameObject* self = &GetGameObject();
        if (self->GetComponent<PoolItem>() != nullptr && ObjectPool::Instance() != nullptr)
        {
            ObjectPool::Instance()->ReturnItemToPool(self);
        }
        else
        {
            self->SetActive(false);
        }
    }
}

void Fragments::OnDisable()
{
    // The delayed call belongs to this component and the flights to the pieces, so both are ended;
    // a late arrival would count towards the next run.
    Tweens::KillTweensOf(this);
    for (std::size_t i = 1; i < fragments.size(); ++i)
    {
        if (Transform* piece = fragments[i].Get())
        {
            Tweens::KillTweensOf(piece);
        }
    }
}
