/*
 * Runs a fixed blink sequence each time the component is enabled; the six 0.5 s cycles end 4.25 s
 * after enabling, with the image hidden.
 */
#include "game/ui/UIImageIndicator.h"

#include "engine/ui/Image.h"

using namespace engine;

void UIImageIndicator::OnEnable()
{
    if (indicator)
    {
        indicator->SetEnabled(false);
    }
    StartRoutine(Blink());
}

Routine UIImageIndicator::Blink()
{
    co_await WaitForSeconds{1.0f};
    co_await WaitForSeconds{0.25f};
    for (int i = 0; i < 6; ++i)
    {
        // Tested again after each wait, since the image may have gone meanwhile.
        if (indicator)
        {
            indicator->SetEnabled(true);
        }
        co_await WaitForSeconds{0.25f};
        if (indicator)
        {
            indicator->SetEnabled(false);
        }
        co_await WaitForSeconds{0.25f};
    }
}
