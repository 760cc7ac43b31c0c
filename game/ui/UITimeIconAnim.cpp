/*
 * Moves an image's fill back and forth between full and empty, one step per frame, mirroring the
 * icon while it refills.
 */
#include "game/ui/UITimeIconAnim.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

using namespace engine;

void UITimeIconAnim::OnEnable()
{
    m_direction = -1.0f;
    if (FillImage)
    {
        FillImage->fillAmount = 1.0f;
    }
}

void UITimeIconAnim::Update()
{
    if (!FillImage)
    {
        return;
    }
    // A frame of 0.1 s moves the fill by 0.05.
    float fill = FillImage->fillAmount + m_direction * kFillPerSecond * Time::DeltaTime();
    if (fill <= 0.0f)
    {
        m_direction = 1.0f;
        GetTransform().SetLocalScale({-1, 1, 1});
        // Clamping to the exact end keeps a long frame from overshooting; the flipped direction
        // then leads away from it.
        fill = 0.0f;
    }
    else if (fill >= 1.0f)
    {
        m_direction = -1.0f;
        GetTransform().SetLocalScale({1, 1, 1});
        fill = 1.0f;
    }
    FillImage->fillAmount = fill;
}
