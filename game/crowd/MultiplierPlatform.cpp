/*
 * Sizes, colours and labels a scoring platform from its details, and answers the first player body
 * that enters with one haptic. Init also rearms that trigger.
 */
#include "game/crowd/MultiplierPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/audio/VibrationManager.h"
#include "game/framework/GameTags.h"

using namespace engine;

void MultiplierPlatform::Init(const MultiplierDetails& md)
{
    if (MultText)
    {
        MultText->SetEnabled(!md.isBonusPlatform);
    }
    _data = md;
    if (MultText)
    {
        MultText->SetText("X" + std::to_string(md.multValue));
        // With height 1 and length 4 the label sits at y 1.1 and z 2, just above the top at one
        // end.
        MultText->GetTransform().SetLocalPosition({0.0f, md.height + 0.1f, md.length * 0.5f});
    }
    if (VisualMR)
    {
        VisualMR->GetTransform().SetLocalScale({md.width, md.height, md.length});
        VisualMR->GetMaterial().SetColor(md.platColor);
    }
    isEntered = false;
    for (const auto& gen : PickupGens)
    {
        if (gen)
        {
            Transform& t = gen->GetTransform();
            // Keeps each generator's own x, centres it in z and floats it one unit above the
            // body's height.
            t.SetLocalPosition({t.GetLocalPosition().x, md.height + 1.0f, 0.0f});
        }
    }
}

void MultiplierPlatform::OnTriggerEnter(Collider& other)
{
    if (isEntered || !other.CompareTag(Tags::GetTagFor(GameTags::Player)))
    {
        return;
    }
    isEntered = true;
    VibrationManager::Instance()->HapticVibrate(HapticTypes::HeavyImpact, false);
}
