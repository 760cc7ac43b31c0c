/*
 * Keeps one agent's settings and passes its requests to the current NavMeshWorld, which does the
 * path and crowd work. Setters clamp and store a value, then push it through ParamsChanged if the
 * agent has a crowd slot. Enabling and disabling add the agent to the world and take it out. The
 * world is looked up on every call and may be absent, in which case queries return zero or false.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>

namespace engine
{

NavMeshAgent::~NavMeshAgent()
{
    // An agent still registered must be taken out here, since the world would otherwise keep
    // referring to a destroyed object.
    if (m_registered)
    {
        if (NavMeshWorld* world = NavMeshWorld::Current())
        {
            world->RemoveAgent(*this);
        }
    }
}

void NavMeshAgent::SetSpeed(float speed)
{
    // With the bound as first argument, std::max also turns a NaN into 0.
    m_speed = std::max(0.0f, speed);
    ParamsChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    m_acceleration = std::max(0.0f, acceleration);
    ParamsChanged();
}

void NavMeshAgent::SetRadius(float radius)
{
    m_radius = std::max(0.01f, radius);
    ParamsChanged();
}

void NavMeshAgent::SetHeight(float height)
{
    m_height = std::max(0.01f, height);
    ParamsChanged();
}

void NavMeshAgent::SetAvoidancePriority(int priority)
{
    m_avoidancePriority = std::clamp(priority, 0, 99);
    ParamsChanged();
}

void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidance quality)
{
    m_avoidance = quality;
    ParamsChanged();
}

void NavMeshAgent::ParamsChanged()
{
    // Without a crowd slot the new value just stays in its member.
    if (NavMeshWorld* world = NavMeshWorld::Current(); world && m_crowdIndex >= 0)
    {
        world->ApplyParams(*this);
    }
}

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    NavMeshWorld* world = NavMeshWorld::Current();
    // Refusing here leaves any earlier destination untouched.
    if (!world || !IsActiveAndEnabled())
    {
        Log::Warning("NavMeshAgent '" + GetGameObject().GetName() +
                     "': SetDestination needs an enabled agent and a NavMeshWorld; ignored");
        return false;
    }
    return world->Destine(*this, target);
}

Vector3 NavMeshAgent::GetDestination() const { return m_hasDestination ? m_destination : GetTransform().GetPosition(); }

void NavMeshAgent::SetIsStopped(bool stopped)
{
    // The destination is not touched, so clearing the flag lets the agent walk on; an unchanged
    // flag costs no parameter update.
    if (stopped != m_isStopped)
    {
        m_isStopped = stopped;
        ParamsChanged();
    }
}

void NavMeshAgent::ResetPath()
{
    if (NavMeshWorld* world = NavMeshWorld::Current())
    {
        world->ResetAgentPath(*this);
    }
    // Cleared after the world call, which therefore still sees the old flags, and cleared even
    // when there is no world.
    m_hasDestination = false;
    m_arrived = false;
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    NavMeshWorld* world = NavMeshWorld::Current();
    if (!world || !IsActiveAndEnabled())
    {
        Log::Warning("NavMeshAgent '" + GetGameObject().GetName() + "': Warp needs an enabled agent; ignored");
        return false;
    }
    return world->WarpAgent(*this, position);
}

Vector3 NavMeshAgent::GetVelocity() const
{
    const NavMeshWorld* world = NavMeshWorld::Current();
    return world ? world->AgentVelocity(*this) : Vec3::Zero;
}

float NavMeshAgent::GetRemainingDistance() const
{
    const NavMeshWorld* world = NavMeshWorld::Current();
    // Zero also stands for no world, so this value alone does not prove arrival; HasPath tells
    // whether there is a path.
    return world ? world->AgentRemaining(*this) : 0.0f;
}

bool NavMeshAgent::HasPath() const
{
    const NavMeshWorld* world = NavMeshWorld::Current();
    return world && world->AgentHasPath(*this);
}

bool NavMeshAgent::PathPending() const
{
    const NavMeshWorld* world = NavMeshWorld::Current();
    return world && world->AgentPending(*this);
}

void NavMeshAgent::OnEnable()
{
    if (NavMeshWorld* world = NavMeshWorld::Current())
    {
        world->AddAgent(*this);
    }
}

void NavMeshAgent::OnDisable()
{
    if (NavMeshWorld* world = NavMeshWorld::Current())
    {
        world->RemoveAgent(*this);
    }
}

} // namespace engine
