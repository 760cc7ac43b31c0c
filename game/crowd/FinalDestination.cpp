/*
 * Counts arrivals for the rocket's label and animates its launch. While enabled it listens to
 * PathManager's arrival event, and each arrival adds one and redraws the text; Init must set the
 * capacity and clear the count before a level.
 */
#include "game/crowd/FinalDestination.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenService.h"
#include "game/crowd/CameraFollow.h"
#include "game/crowd/PathManager.h"

using namespace engine;

void FinalDestination::Init(int capacity)
{
    if (CapacityText)
    {
        CapacityText->SetEnabled(true);
    }
    m_occupancy = 0;
    m_capacity = capacity;
    RefreshDisplay();
    if (LaunchFX)
    {
        LaunchFX->Stop(true);
    }
}

void FinalDestination::UpdateCapacity(int cap)
{
    m_capacity = cap;
    // The occupancy is kept, so 3/10 becomes 3/12 when the capacity rises to 12.
    RefreshDisplay();
}

void FinalDestination::RefreshDisplay()
{
    if (CapacityText)
    {
        CapacityText->SetText(std::to_string(m_occupancy) + "/" + std::to_string(m_capacity));
    }
}

void FinalDestination::pm_onCharacterReached(Vector3 worldpos)
{
    (void)worldpos;
    m_occupancy += 1;
    RefreshDisplay();
}

void FinalDestination::Launch()
{
    if (LaunchFX)
    {
        LaunchFX->Play(true);
    }
    Transform& t = GetTransform();
    // The climb is relative to the present height: from y 2 the rocket ends at 52.
    const float from = t.GetPosition().y;
    Tweens::MoveY(t, from + 50.0f, 5.0f).SetEase(Ease::InCubic);
}

void FinalDestination::ResetToDefaults()
{
    // A climb still running would go on moving the rocket after the reset.
    Tweens::KillTweensOf(&GetTransform());
    Tweens::KillTweensOf(&GetGameObject());
    if (LaunchFX)
    {
        LaunchFX->Stop(true);
    }
}

void FinalDestination::OnEnable()
{
    m_reached = PathManager::onCharacterReachedDestination.Subscribe([this](Vector3 p) { pm_onCharacterReached(p); });
    CameraFollow::finalDestination() = &GetGameObject();
}

void FinalDestination::OnDisable() { PathManager::onCharacterReachedDestination.Unsubscribe(m_reached); }
