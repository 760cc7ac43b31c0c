/*
 * Paints the background col1 on enabling, then starts an endless routine that swaps its colour
 * between col1 and col2.
 */
#include "game/ui/UITextWithFX.h"

#include "engine/ui/Image.h"

using namespace engine;

void UITextWithFX::OnEnable()
{
    if (fxBg)
    {
        fxBg->color = col1;
    }
    StartRoutine(Blink());
}

Routine UITextWithFX::Blink()
{
    bool first = true;
    while (true)
    {
        co_await WaitForSeconds{0.2f};
        if (fxBg)
        {
            // The first pass paints col1 again, so col2 first appears about 0.4 s after enabling.
            fxBg->color = first ? col1 : col2;
        }
        first = !first;
    }
}
