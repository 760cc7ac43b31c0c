/*
 * Sets up a floating label and, when configured, moves and fades it frame by frame until it
 * returns itself to the pool. Initialize records the start position and arms isRunning, Update
 * does the motion, and Reset ends it. The glow runs separately as a routine on real time.
 */
#include "game/ui/play/UIDynamicRichText.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"

using namespace engine;

void UIDynamicRichText::Initialize(const std::string& mainText, const std::string& secText, float fontSize,
                                   float secFontSize)
{
    if (auto* rect = GetGameObject().GetComponent<ui::RectTransform>())
    {
        // Taken afresh at each Initialize, so the item must be placed before this call; Update
        // then overwrites the position from defPos.
        defPos = rect->anchoredPosition;
    }
    if (MainText)
    {
        MainText->text = mainText;
        MainText->fontSize = fontSize;
    }
    if (SecText)
    {
        SecText->text = secText;
        SecText->fontSize = secFontSize;
    }
    if (AnimateGlow)
    {
        StartRoutine(GlowFlicker());
    }
    if (fadeOutUpAndReturn)
    {
        yDelta = 0.0f;
        if (cg)
        {
            // A reused item comes back with the alpha of 0 that its last fade left.
            cg->SetAlpha(1.0f);
        }
        isRunning = true;
    }
}

void UIDynamicRichText::Reset()
{
    isRunning = false;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}

void UIDynamicRichText::Update()
{
    if (!fadeOutUpAndReturn || !isRunning)
    {
        return;
    }
    const float dt = Time::DeltaTime();
    yDelta += kRisePerSecond * dt;
    if (auto* rect = GetGameObject().GetComponent<ui::RectTransform>())
    {
        rect->anchoredPosition = defPos + Vector2(0.0f, yDelta);
    }
    // Without a group nothing fades, so the text keeps rising until Reset is called from
    // elsewhere.
    if (!cg)
    {
        return;
    }
    // A frame of 0.02 s takes 0.03 off the alpha and adds 4 units of rise; the full fade covers
    // about 133 units.
    const float alpha = cg->GetAlpha() - kFadePerSecond * dt;
    if (alpha <= 0.0f)
    {
        cg->SetAlpha(0.0f);
        Reset();
        return;
    }
    cg->SetAlpha(alpha);
}

Routine UIDynamicRichText::GlowFlicker()
{
    // Six blinks of 0.15 s off and 0.15 s on take 1.8 s and end on defGlowPower. The label is
    // tested again after each wait, as it may have gone meanwhile.
    for (int i = 0; i < kGlowBlinks; ++i)
    {
        if (MainText && MainText->fontMaterial)
        {
            MainText->fontMaterial->SetGlowPower(0.0f);
        }
        co_await WaitForSecondsRealtime{kGlowBlinkSeconds};
        if (MainText && MainText->fontMaterial)
        {
            MainText->fontMaterial->SetGlowPower(defGlowPower);
        }
        co_await WaitForSecondsRealtime{kGlowBlinkSeconds};
    }
}
