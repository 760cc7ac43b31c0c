// The tweening service: value, position, local position, scale and rotation tweens (and any
// other property through a getter and a setter), delayed calls, the easing curves of Ease.h,
// game-time or real-time clocks, step and completion callbacks, loops, and cancelling every tween
// of a target object. Stepped once per frame in the Tweens phase; a tween whose target object is
// destroyed ends silently. One service per Engine, created by whoever builds the runtime.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SlotPool.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine
{

class Engine;
class Transform;
class TweenService;

/// How a looping tween repeats.
enum class LoopType
{
    Restart, ///< from the start each time
    Yoyo     ///< forwards, then backwards
};

/// Handle of one tween; configure it with the setters right after creating it. Stale handles
/// (the tween ended) ignore every call.
class Tween
{
public:
    Tween() = default;

    /// True while the tween has not ended or been killed.
    bool IsActive() const;
    /// Ends the tween now; with `complete` it first jumps to its end and runs its completion callback.
    void Kill(bool complete = false);

    Tween& SetEase(Ease ease);
    /// Waits `seconds` (on the tween's own clock) before it starts; the start value is read then.
    Tween& SetDelay(float seconds);
    /// Runs on unscaled time, unaffected by the time scale (menus animate while paused).
    Tween& SetRealTime(bool realTime = true);
    /// `count` plays in all (−1 = forever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Ties the tween to an object: KillTweensOf(target) ends it, and it ends if the target dies.
    Tween& SetTarget(const Object* target);
    /// Called after every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    /// Called once when the tween reaches its end (not when killed without completing).
    Tween& OnComplete(std::function<void()> callback);

    std::uint32_t Index() const { return m_index; }

private:
    friend class TweenService;
    Tween(std::uint32_t index, std::uint32_t generation) : m_index(index), m_generation(generation) {}
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

class TweenService
{
public:
    /// Creates the service and adds its step to `engine`'s Tweens phase.
    explicit TweenService(Engine& engine);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    /// The running service.
    static TweenService& Current();

    /// Tweens a float from `from` to `to` over `seconds`, writing each step through `setter`.
    static Tween Value(float from, float to, float seconds, std::function<void(float)> setter);
    /// Tweens any property from its value when the tween starts (read by `getter`) to `to`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float seconds);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float seconds);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float seconds);
    /// Moves the world position; targets the transform.
    static Tween Move(Transform& transform, Vector3 to, float seconds);
    /// Moves the local position; targets the transform.
    static Tween LocalMove(Transform& transform, Vector3 to, float seconds);
    /// Moves one local axis (0 = x, 1 = y, 2 = z); targets the transform.
    static Tween LocalMoveAxis(Transform& transform, int axis, float to, float seconds);
    /// Moves the world height; targets the transform.
    static Tween MoveY(Transform& transform, float to, float seconds);
    /// Scales the local scale; targets the transform.
    static Tween Scale(Transform& transform, Vector3 to, float seconds);
    /// Rotates the world rotation to Euler degrees (shortest way); targets the transform.
    static Tween Rotate(Transform& transform, Vector3 toEulerDegrees, float seconds);
    /// Rotates the local rotation to Euler degrees (shortest way); targets the transform.
    static Tween LocalRotate(Transform& transform, Vector3 toEulerDegrees, float seconds);
    /// Calls `callback` after `seconds` (game time unless made real time).
    static Tween DelayedCall(float seconds, std::function<void()> callback);

    /// Ends every tween tied to `target` (with `complete`, each jumps to its end first). Returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    /// Ends every tween.
    static void KillAll();
    /// Number of live tweens.
    static std::size_t ActiveCount();

    /// Advances every tween by this frame's game or real time (the Tweens phase).
    void Step(float gameDelta, float realDelta);

private:
    friend class Tween;
    struct Slot
    {
        bool started = false;
        bool realTime = false;
        bool hasTarget = false;
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int loopsDone = 0;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        ObjectHandle target;
        std::function<void()> begin;      ///< reads the start value
        std::function<void(float)> apply; ///< writes the value for eased progress
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    Tween Create(float seconds, std::function<void()> begin, std::function<void(float)> apply);
    Slot* Resolve(const Tween& t);
    void Release(std::uint32_t index);

    Engine& m_engine;
    int m_hookId = 0;
    SlotPool<Slot> m_slots; ///< a killed tween's slot is retired at once, recycled by the next Step
    std::vector<std::uint32_t> m_active;
};

/// Shorthand: `Tweens::Value(...)`, `Tweens::KillTweensOf(...)`.
using Tweens = TweenService;

} // namespace engine
