/*
 * Turns experience details into two level numbers and a fill amount. UpdateDetails compares the
 * new details with prevXpd and either sets everything at once, plays a gain or plays a level-up.
 * Both animations use FillTo, whose tweens belong to this component, while the swell belongs to
 * the transform; OnDisable therefore kills by both.
 */
#include "game/ui/play/UIXPLevelBar.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

// For example, 50 experience out of 200 gives 0.25. The division is done in double and narrowed to
// float afterwards.
float UIXPLevelBar::Ratio(const XpLevelDetails& details)
{
    // A level that needs no experience would divide by zero: it reads as empty.
    return details.nextLevelXp > 0
               ? static_cast<float>(static_cast<double>(details.currLevelXp) / static_cast<double>(details.nextLevelXp))
               : 0.0f;
}

void UIXPLevelBar::SetTexts(const XpLevelDetails& details)
{
    if (CurrLevelText)
    {
        CurrLevelText->text = std::to_string(details.currLevel);
    }
    if (NextLevelText)
    {
        NextLevelText->text = std::to_string(details.currLevel + 1);
    }
}

void UIXPLevelBar::UpdateDetails(const XpLevelDetails& details, bool isTween)
{
    // Clears the mark of an earlier level-up; ShowLevelUp turns it on again when it is due.
    if (LevelUpObj)
    {
        LevelUpObj->SetActive(false);
    }
    if (!isTween)
    {
        if (ProgImg)
        {
            ProgImg->SetFillAmount(Ratio(details));
        }
        SetTexts(details);
    }
    else if (prevXpd)
    {
        if (ProgImg)
        {
            // Rewinds to the share reported last, so the animation starts there even if an earlier
            // fill was cut short.
            ProgImg->SetFillAmount(Ratio(*prevXpd));
        }
        // Only the fact that the level rose matters: going from 3 to 6 plays a single level-up and
        // lands on 6.
        if (prevXpd->currLevel < details.currLevel)
        {
            ShowLevelUp(details);
        }
        else
        {
            ShowNormalXPGain(details);
        }
    }
    else
    {
        // The first animated update has nothing to compare with, so it fills from whatever the
        // image shows now.
        ShowNormalXPGain(details);
    }
    // Stored last, because the branches above still need the previous details.
    prevXpd = details;
}

void UIXPLevelBar::FillTo(float to, float seconds, std::function<void()> then)
{
    Ref<ui::Image> fill = ProgImg;
    if (!fill)
    {
        return;
    }
    // Starts from the fill currently shown, so callers that want another start must set it first.
    Tween t = TweenService::Value(fill->GetFillAmount(), to, seconds,
                                  [fill](float v)
                                  {
                                      if (fill)
                                      {
                                          fill->SetFillAmount(v);
                                      }
                                  })
                  .SetEase(Ease::OutSine)
                  .SetRealTime()
                  .SetTarget(this);
    if (then)
    {
        t.OnComplete(std::move(then));
    }
}

void UIXPLevelBar::ShowNormalXPGain(const XpLevelDetails& details)
{
    SetTexts(details);
    FillTo(Ratio(details), kGainSeconds, {});
}

void UIXPLevelBar::ShowLevelUp(const XpLevelDetails& details)
{
    TweenService::KillTweensOf(this);
    Ref<UIXPLevelBar> self(this);
    // Going from level 3 at 0.8 to level 4 at 0.3, the bar fills from 0.8 to 1 in 0.25 s, the
    // numbers change to 4 and 5, and it fills from 0 to 0.3 in another 0.25 s. `details` is
    // captured by value because the caller's object may be gone by then.
    FillTo(1.0f, kLevelUpHalfSeconds,
           [self, details]
           {
               if (!self)
               {
                   return;
               }
               self->SetTexts(details);
               if (self->ProgImg)
               {
                   // Must come before FillTo, which reads the current fill as its start; otherwise
                   // the bar would run backwards from 1 to the new share.
                   self->ProgImg->SetFillAmount(0.0f);
               }
               self->FillTo(Ratio(details), kLevelUpHalfSeconds, {});
               Transform& bar = self->GetGameObject().GetTransform();
               Ref<UIXPLevelBar> again = self;
               // Swelling and shrinking take 0.5 s each, so the swell outlasts the second half of
               // the fill.
               TweenService::Scale(bar, Vector3(kSwellScale), kSwellSeconds)
                   .SetEase(Ease::OutCubic)
                   .OnComplete(
                       [again]
                       {
                           if (again)
                           {
                               TweenService::Scale(again->GetGameObject().GetTransform(), Vector3(1.0f), kSwellSeconds)
                                   .SetEase(Ease::InSine);
                           }
                       });
               if (self->LevelUpObj)
               {
                   self->LevelUpObj->SetActive(true);
               }
           });
}

void UIXPLevelBar::OnDisable()
{
    TweenService::KillTweensOf(this);
    TweenService::KillTweensOf(&GetGameObject().GetTransform());
}
