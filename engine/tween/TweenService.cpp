/*
 * Runs tweens from pooled slots: creation functions fill a slot through Create and list its index
 * in m_active, and Tween handles find it again by index and generation. Step takes each listed
 * slot through delay, start, progress, loops and easing, then calls its closures. Ending a tween
 * only retires its slot and drops its closures; the index stays listed until the end of a Step,
 * when it is removed and the slot recycled. User callbacks can create or kill tweens at nearly
 * every point, so slots are looked up again after them.
 */
#include "engine/tween/TweenService.h"

#include "engine/core/Engine.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <memory>

namespace engine
{
namespace
{
/// The running service, or null.
TweenService* Running() { return ServiceSlot<TweenService>::Find(); }
/// Seconds below which a remaining delay counts as over (frame times summed in float drift).
constexpr float kTimeEpsilon = 1e-5f;

// `t` is not clamped, so curves that overshoot carry the value past its ends.
template <class T> T LerpValue(const T& a, const T& b, float t) { return a + (b - a) * t; }
// Overload resolution prefers this plain function to the template for Color, blending alpha like
// the other channels.
Color LerpValue(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// A tween of T from the getter's value at start to `to`.
template <class T>
Tween MakeTo(TweenService& service, std::function<T()> getter, std::function<void(T)> setter, T to, float seconds,
             Tween (TweenService::*create)(float, std::function<void()>, std::function<void(float)>))
{
    // Shared by the two closures: the first stores the start value when the tween begins, the
    // second reads it at each step. `create` comes in as a member pointer because Create is
    // private and this free function cannot name it.
    auto from = std::make_shared<T>(T{});
    return (service.*create)(
        seconds, [from, getter = std::move(getter)] { *from = getter(); },
        [from, to, setter = std::move(setter)](float t) { setter(LerpValue(*from, to, t)); });
}
} // namespace

// --- Tween handle ---------------------------------------------------------------------------

bool Tween::IsActive() const { return Running() && Running()->Resolve(*this) != nullptr; }

// Completing skips the remaining time, delay and loops, and writes the final value in one go. A
// stale handle, or no running service, makes this do nothing.
void Tween::Kill(bool complete)
{
    if (!Running())
    {
        return;
    }
    TweenService::Slot* s = Running()->Resolve(*this);
    if (!s)
    {
        return;
    }
    if (complete && s->hasTarget && !s->target.IsValid())
    {
        complete = false; // its object is gone: nothing to jump to the end, ends silently
    }
    if (complete)
    {
        // A tween killed during its delay has not read its start value yet, and a yoyo that ends
        // at its start would otherwise write an unread one.
        if (!s->started && s->begin)
        {
            s->begin();
        }
        // Copied out first because Release clears the slot's closures. Releasing before the calls
        // means the callbacks already find the tween ended.
        auto apply = s->apply;
        auto onUpdate = s->onUpdate;
        auto onComplete = s->onComplete;
        // An even number of yoyo plays ends back at the start: 2 plays give 0, 3 give 1. An
        // endless tween has no last play and goes to 1.
        float end = (s->loopType == LoopType::Yoyo && s->loops > 0 && s->loops % 2 == 0) ? 0.0f : 1.0f;
        Running()->Release(m_index);
        if (apply)
        {
            // The tween's own curve is not needed here, since the curves map 0 to 0 and 1 to 1.
            apply(Evaluate(Ease::Linear, end));
        }
        if (onUpdate)
        {
            onUpdate();
        }
        if (onComplete)
        {
            onComplete();
        }
        return;
    }
    Running()->Release(m_index);
}

// Runs `body` with `s` as the tween's slot, or skips it for a stale handle, and returns the handle
// either way for chaining. A comma outside parentheses in `body` would split the macro argument;
// semicolons are fine.
#define TWEEN_SETTER(body)                                                                                             \
    if (Running())                                                                                                     \
    {                                                                                                                  \
        if (TweenService::Slot* s = Running()->Resolve(*this))                                                         \
        {                                                                                                              \
            body;                                                                                                      \
        }                                                                                                              \
    }                                                                                                                  \
    return *this

Tween& Tween::SetEase(Ease ease) { TWEEN_SETTER(s->ease = ease); }
// A negative delay counts as none. Step counts this field down before anything else, so a delay
// set on a started tween holds it still for that time.
Tween& Tween::SetDelay(float seconds) { TWEEN_SETTER(s->delay = seconds > 0 ? seconds : 0.0f); }
Tween& Tween::SetRealTime(bool realTime) { TWEEN_SETTER(s->realTime = realTime); }
Tween& Tween::SetLoops(int count, LoopType type)
{
    // Zero plays become one. A negative count passes through, and Step takes it as endless.
    TWEEN_SETTER(s->loops = count == 0 ? 1 : count; s->loopType = type);
}
Tween& Tween::SetTarget(const Object* target)
{
    // hasTarget separates a tween that never had a target from one whose target was destroyed; the
    // handle alone is invalid in both cases. Null unties the tween.
    TWEEN_SETTER(s->target = target ? target->GetHandle() : ObjectHandle{}; s->hasTarget = target != nullptr);
}
Tween& Tween::OnUpdate(std::function<void()> callback) { TWEEN_SETTER(s->onUpdate = std::move(callback)); }
Tween& Tween::OnComplete(std::function<void()> callback) { TWEEN_SETTER(s->onComplete = std::move(callback)); }

#undef TWEEN_SETTER

// --- Service --------------------------------------------------------------------------------

TweenService::TweenService(Engine& engine) : m_engine(engine)
{
    ServiceSlot<TweenService>::Claim(this);
    m_hookId = engine.AddHook(FramePhase::Tweens, [this] { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

TweenService::~TweenService()
{
    // The hook captures `this`, so it has to go before the service does. This also means the
    // engine must outlive the service.
    m_engine.RemoveHook(m_hookId);
    ServiceSlot<TweenService>::Release(this);
}

TweenService& TweenService::Current()
{
    return ServiceSlot<TweenService>::Current("no tween service is running",
                                              [] { return new TweenService(Engine::Inert()); });
}

TweenService::Slot* TweenService::Resolve(const Tween& t) { return m_slots.Find({t.m_index, t.m_generation}); }

// Nothing runs here: `begin` and the first write wait for Step, which leaves the caller time to
// chain setters. Zero or negative seconds finish in the first step after any delay. Either closure
// may be null.
Tween TweenService::Create(float seconds, std::function<void()> begin, std::function<void(float)> apply)
{
    const SlotPool<Slot>::Handle handle = m_slots.Acquire();
    Slot& s = m_slots[handle.index];
    s.duration = seconds > 0 ? seconds : 0.0f;
    s.begin = std::move(begin);
    s.apply = std::move(apply);
    m_active.push_back(handle.index);
    return Tween(handle.index, handle.generation);
}

// Ends a tween without running any callback. A second release of the same tween stops at the
// Retire check.
void TweenService::Release(std::uint32_t index)
{
    // Still listed in m_active: the slot is recycled after the next compaction of that list.
    if (!m_slots.Retire(index))
    {
        return;
    }
    Slot& s = m_slots[index];
    // Drop the closures now: they may hold the last reference to something.
    s.begin = nullptr;
    s.apply = nullptr;
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
}

Tween TweenService::Value(float from, float to, float seconds, std::function<void(float)> setter)
{
    return Current().Create(seconds, nullptr,
                            [from, to, setter = std::move(setter)](float t) { setter(from + (to - from) * t); });
}

Tween TweenService::To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds)
{
    return MakeTo<float>(Current(), std::move(getter), std::move(setter), to, seconds, &TweenService::Create);
}
Tween TweenService::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float seconds)
{
    return MakeTo<Vector3>(Current(), std::move(getter), std::move(setter), to, seconds, &TweenService::Create);
}
Tween TweenService::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float seconds)
{
    return MakeTo<Vector2>(Current(), std::move(getter), std::move(setter), to, seconds, &TweenService::Create);
}
Tween TweenService::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float seconds)
{
    return MakeTo<Color>(Current(), std::move(getter), std::move(setter), to, seconds, &TweenService::Create);
}

// The closures go through `ref` at each step. The target set here makes Step and Kill check that
// the transform still exists before they run them.
Tween TweenService::Move(Transform& transform, Vector3 to, float seconds)
{
    Ref<Transform> ref(&transform);
    return To([ref] { return ref->GetPosition(); }, [ref](Vector3 v) { ref->SetPosition(v); }, to, seconds)
        .SetTarget(&transform);
}

Tween TweenService::LocalMove(Transform& transform, Vector3 to, float seconds)
{
    Ref<Transform> ref(&transform);
    return To([ref] { return ref->GetLocalPosition(); }, [ref](Vector3 v) { ref->SetLocalPosition(v); }, to, seconds)
        .SetTarget(&transform);
}

// `axis` must be 0, 1 or 2, as it indexes the vector directly.
Tween TweenService::LocalMoveAxis(Transform& transform, int axis, float to, float seconds)
{
    Ref<Transform> ref(&transform);
    return To([ref, axis] { return ref->GetLocalPosition()[axis]; },
              [ref, axis](float v)
              {
                  // Read afresh at each step and changed in one component only, so tweens on x and
                  // y can run on the same transform together.
                  Vector3 p = ref->GetLocalPosition();
                  p[axis] = v;
                  ref->SetLocalPosition(p);
              },
              to, seconds)
        .SetTarget(&transform);
}

Tween TweenService::MoveY(Transform& transform, float to, float seconds)
{
    Ref<Transform> ref(&transform);
    return To([ref] { return ref->GetPosition().y; },
              [ref](float v)
              {
                  Vector3 p = ref->GetPosition();
                  p.y = v;
                  ref->SetPosition(p);
              },
              to, seconds)
        .SetTarget(&transform);
}

Tween TweenService::Scale(Transform& transform, Vector3 to, float seconds)
{
    Ref<Transform> ref(&transform);
    return To([ref] { return ref->GetLocalScale(); }, [ref](Vector3 v) { ref->SetLocalScale(v); }, to, seconds)
        .SetTarget(&transform);
}

namespace
{
Tween RotateImpl(Transform& transform, Vector3 toEuler, float seconds, bool local)
{
    Ref<Transform> ref(&transform);
    // A placeholder identity rotation (w comes first), replaced by `begin` before the first write.
    auto from = std::make_shared<Quaternion>(1, 0, 0, 0);
    Quaternion to = QuaternionFromEuler(toEuler);
    auto begin = [ref, from, local] { *from = local ? ref->GetLocalRotation() : ref->GetRotation(); };
    auto apply = [ref, from, to, local](float t)
    {
        Quaternion q = glm::slerp(*from, to, t);
        local ? ref->SetLocalRotation(q) : ref->SetRotation(q);
    };
    // Value() gives a plain 0..1 tween; the rotation is written through its setter.
    Tween tween = TweenService::Value(0.0f, 1.0f, seconds,
                                      [apply, begin, started = std::make_shared<bool>(false)](float t) mutable
                                      {
                                          // Value() passes no begin closure, so the start rotation
                                          // is read on the first write, which comes after any
                                          // delay. The flag is shared so that copies of this
                                          // closure, such as the one Kill makes, agree on it.
                                          if (!*started)
                                          {
                                              begin();
                                              *started = true;
                                          }
                                          apply(t);
                                      });
    return tween.SetTarget(&transform);
}
} // namespace

Tween TweenService::Rotate(Transform& transform, Vector3 toEulerDegrees, float seconds)
{
    return RotateImpl(transform, toEulerDegrees, seconds, false);
}

Tween TweenService::LocalRotate(Transform& transform, Vector3 toEulerDegrees, float seconds)
{
    return RotateImpl(transform, toEulerDegrees, seconds, true);
}

// The duration serves as the wait and there is no value to write. Killing it with `complete` runs
// the callback early; zero seconds still waits for a Step.
Tween TweenService::DelayedCall(float seconds, std::function<void()> callback)
{
    return Current().Create(seconds, nullptr, nullptr).OnComplete(std::move(callback));
}

int TweenService::KillTweensOf(const Object* target, bool complete)
{
    if (target == nullptr || Running() == nullptr)
    {
        return 0;
    }
    TweenService& self = Current();
    ObjectHandle handle = target->GetHandle();
    // Handles are gathered first because completing a tween runs callbacks, which may append to
    // m_active and break a loop over it. A match that an earlier callback has already killed is
    // ignored by Kill but still counted.
    std::vector<Tween> matches;
    for (std::uint32_t index : self.m_active)
    {
        const Slot& s = self.m_slots[index];
        // Ended tweens stay listed until the next compaction, so the live check is needed.
        if (self.m_slots.IsLive(index) && s.hasTarget && s.target == handle)
        {
            matches.push_back(Tween(index, self.m_slots.HandleOf(index).generation));
        }
    }
    for (Tween& t : matches)
    {
        t.Kill(complete);
    }
    return static_cast<int>(matches.size());
}

// Completion callbacks do not run. Release leaves m_active alone, so looping over it here is fine,
// and the next Step empties it.
void TweenService::KillAll()
{
    TweenService& self = Current();
    for (std::uint32_t index : self.m_active)
    {
        self.Release(index);
    }
}

std::size_t TweenService::ActiveCount() { return Running() ? Running()->m_slots.LiveCount() : 0; }

void TweenService::Step(float gameDelta, float realDelta)
{
    // Index loop over a snapshot count: callbacks may create tweens (appended, first stepped next frame).
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count && i < m_active.size(); ++i)
    {
        const std::uint32_t index = m_active[i];
        // Killed since the last compaction, perhaps by a callback earlier in this loop.
        if (!m_slots.IsLive(index))
        {
            continue;
        }
        Slot* s = &m_slots[index];
        // Checked before any closure runs, since closures may reach into the target.
        if (s->hasTarget && !s->target.IsValid())
        {
            Release(index); // its object is gone
            continue;
        }
        float dt = s->realTime ? realDelta : gameDelta;
        if (s->delay > 0.0f)
        {
            s->delay -= dt;
            if (s->delay > kTimeEpsilon) // a rounding residue does not cost a whole frame
            {
                continue;
            }
            // With 0.05 s of delay left and a 0.08 s frame, the tween starts with 0.03 s already
            // elapsed.
            dt = std::max(0.0f, -s->delay); // the part of the frame after the delay
            s->delay = 0.0f;
        }
        // Taken before any callback, to tell afterwards whether this slot still holds the same
        // tween.
        const SlotPool<Slot>::Handle handle = m_slots.HandleOf(index);
        // Reached only once the delay is over, so the start value is the one current at that
        // moment.
        if (!s->started)
        {
            s->started = true;
            if (s->begin)
            {
                s->begin();
                s = &m_slots[index];
                if (!m_slots.IsCurrent(handle))
                {
                    continue;
                }
            }
        }
        s->elapsed += dt;
        bool finished = false;
        float progress = s->duration > 0.0f ? s->elapsed / s->duration : 1.0f;
        // One long frame can finish several plays. An endless 1 s tween at 2.5 s elapsed counts
        // two plays and goes on at 0.5, so no time is lost between loops.
        while (progress >= 1.0f && !finished)
        {
            ++s->loopsDone;
            if (s->loops >= 0 && s->loopsDone >= s->loops)
            {
                finished = true;
                progress = 1.0f;
            }
            else
            {
                s->elapsed -= s->duration;
                progress = s->duration > 0.0f ? s->elapsed / s->duration : 0.0f;
                if (s->duration <= 0.0f)
                {
                    break; // a zero-length endless loop plays once per frame
                }
            }
        }
        float t = progress;
        if (s->loopType == LoopType::Yoyo)
        {
            // Odd-numbered plays (counting from 0) run backwards.
            const int play = finished ? s->loopsDone - 1 : s->loopsDone;
            // A backward play feeds reversed progress into the curve, so it retraces the forward
            // play. On finishing, loopsDone already counts the last play, hence the minus one: two
            // plays end on play 1 and give 0, the same end that Kill writes.
            t = play % 2 == 1 ? 1.0f - progress : progress;
        }
        const float eased = Evaluate(s->ease, t);
        if (finished)
        {
            // Moved out and released before the calls, so callbacks see the tween as ended and can
            // start a new one on the same target.
            auto apply = std::move(s->apply);
            auto onUpdate = std::move(s->onUpdate);
            auto onComplete = std::move(s->onComplete);
            Release(index);
            if (apply)
            {
                apply(eased);
            }
            if (onUpdate)
            {
                onUpdate();
            }
            if (onComplete)
            {
                onComplete();
            }
            continue;
        }
        if (s->apply)
        {
            s->apply(eased);
        }
        s = &m_slots[index];
        // The setter may have killed this tween, in which case its update callback must not run.
        if (m_slots.IsCurrent(handle) && s->onUpdate)
        {
            auto onUpdate = s->onUpdate; // it may kill its own tween
            onUpdate();
        }
    }
    // Drop ended tweens from the active list; only now may their slots be reused.
    std::erase_if(m_active,
                  [this](std::uint32_t index)
                  {
                      if (m_slots.IsLive(index))
                      {
                          return false;
                      }
                      // Recycled only as the index leaves the list; a slot reused earlier would be
                      // listed twice and stepped twice a frame.
                      m_slots.Recycle(index);
                      return true;
                  });
}

} // namespace engine
