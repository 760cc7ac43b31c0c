/*
 * Passes a component's requests on to its GameObject, the Lifecycle and the RoutineScheduler. The
 * owner pointer is used without a null check, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Transform.h"

namespace engine
{

Component::~Component()
{
    m_destroyed = true;
    // The scheduler is looked up only when the count says this component still has routines.
    if (m_routineCount > 0)
    {
        RoutineScheduler::Current().StopAllOwnedBy(this);
    }
    Lifecycle::Current().Forget(*this);
}

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }
const std::string& Component::GetTag() const { return m_gameObject->GetTag(); }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
    {
        return;
    }
    // Set before the notification, so IsActiveAndEnabled already gives the new answer during it.
    m_enabled = enabled;
    Lifecycle::Current().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return m_enabled && m_gameObject->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!m_gameObject->ActiveInHierarchy())
    {
        Log::Warning("Routine couldn't be started because the game object '" + m_gameObject->GetName() +
                     "' is inactive");
        // A refused start returns an empty handle and drops the routine.
        return {};
    }
    return RoutineScheduler::Current().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Current().Stop(handle); }

void Component::StopAllRoutines() { RoutineScheduler::Current().StopAllOwnedBy(this); }

// An override that calls this base version also clears the flag and opts itself out.
void Component::Update() { m_wantsUpdate = false; }

void Component::LateUpdate() { m_wantsLateUpdate = false; }

} // namespace engine
