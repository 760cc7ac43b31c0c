/*
 * Blinks two images and then gives the item back to the pool; isAnimRunning spans the whole blink,
 * so OnEnable can tell an interrupted one from a fresh start.
 */
#include "game/ui/UISpawnFX.h"

#include "engine/ui/Image.h"
#include "game/ui/UIPoolReturn.h"

using namespace engine;

void UISpawnFX::Show(bool shown)
{
    for (ui::Image* image : {Bg.Get(), Icon.Get()})
    {
        if (image)
        {
            image->SetEnabled(shown);
        }
    }
}

void UISpawnFX::OnEnable()
{
    if (isAnimRunning)
    {
        // Switched off mid-blink: back to the pool, ready to blink again next time.
        isAnimRunning = false;
        ReturnOwningPoolItem(GetGameObject());
    }
}

void UISpawnFX::Initialize()
{
    isAnimRunning = true;
    Show(true);
    StartRoutine(BlinkAndReturn());
}

Routine UISpawnFX::BlinkAndReturn()
{
    // Starting from shown, the images go off at 0.2 s, on at 0.4, off at 0.6 and on at 0.8.
    for (bool shown : {false, true, false, true})
    {
        co_await WaitForSeconds{0.2f};
        Show(shown);
    }
    // Cleared before the return, or the next OnEnable would send the item straight back.
    isAnimRunning = false;
    ReturnOwningPoolItem(GetGameObject());
}
