/*
 * Pulses the hourly gem rate and its indicator on the offline-earnings screen. Initialize and
 * Upgrade both go through ProcessUIStuff, which writes the rate and starts a scale tween on the
 * label and an alpha tween on the indicator. Each tween, including the second halves started from
 * completion handlers, is targeted at this component, so a single KillTweensOf(this) stops the
 * whole pulse. CloseMenu acts once, until Initialize or ResetToDefaults clears m_closing.
 */
#include "game/ui/shell/UIOfflineGemsMenu.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"
#include "game/ui/UIScreenOpener.h"

#include <string>

using namespace engine;

void UIOfflineGemsMenu::Initialize()
{
    m_closing = false;
    if (CurrentIndicator)
    {
        CurrentIndicator->SetAlpha(0.0f);
    }
    ProcessUIStuff();
}

void UIOfflineGemsMenu::ResetToDefaults()
{
    m_closing = false;
    // Called directly so that a reset leaves the same resting state as a disable; running the
    // cleanup twice gives the same result.
    OnDisable();
}

void UIOfflineGemsMenu::OnDisable()
{
    // The tweens go first, since one still running could write over the scale and alpha restored
    // below.
    TweenService::KillTweensOf(this);
    if (CurrentGemsPerHourText)
    {
        CurrentGemsPerHourText->GetGameObject().GetTransform().SetLocalScale(Vector3(1.0f));
    }
    if (CurrentIndicator)
    {
        CurrentIndicator->SetAlpha(0.0f);
    }
}

void UIOfflineGemsMenu::ProcessUIStuff()
{
    const int rate = GameManager::Instance() ? GameManager::Instance()->GetCurrentOfflineRewardsPerHour() : 0;
    const std::string text = std::to_string(rate);
    if (CurrentGemsPerHourText)
    {
        CurrentGemsPerHourText->text = text;
    }
    if (UpgradeCurrentGPH)
    {
        UpgradeCurrentGPH->text = text;
    }
    TweenService::KillTweensOf(this); // a pulse already running starts over
    if (CurrentGemsPerHourText)
    {
        Transform& label = CurrentGemsPerHourText->GetGameObject().GetTransform();
        // The kill above can leave the label part way, say at 1.1, so the new pulse begins from
        // full size again.
        label.SetLocalScale(Vector3(1.0f));
        Ref<UIOfflineGemsMenu> self(this);
        Ref<ui::Text> rate = CurrentGemsPerHourText;
        // Growth runs from 0.5 s to 1.0 s and the shrink started on completion ends at 1.5 s. By
        // then the menu or label may be gone, hence the test of both Refs.
        TweenService::Scale(label, Vector3(1.2f), kPulseHalfSeconds)
            .SetDelay(kPulseDelaySeconds)
            .SetTarget(this)
            .OnComplete(
                [self, rate]
                {
                    if (self && rate)
                    {
                        // This is a new tween and needs its own target; without it
                        // KillTweensOf(this) would miss the second half.
                        TweenService::Scale(rate->GetGameObject().GetTransform(), Vector3(1.0f), kPulseHalfSeconds)
                            .SetTarget(self.Get());
                    }
                });
    }
    if (CurrentIndicator)
    {
        Ref<ui::CanvasGroup> group = CurrentIndicator;
        Ref<UIOfflineGemsMenu> self(this);
        auto set = [group](float a)
        {
            if (group)
            {
                group->SetAlpha(a);
            }
        };
        TweenService::Value(0.0f, 1.0f, kPulseHalfSeconds, set)
            .SetDelay(kPulseDelaySeconds)
            .SetTarget(this)
            .OnComplete(
                [self, set]
                {
                    if (self)
                    {
                        TweenService::Value(1.0f, 0.0f, kPulseHalfSeconds, set).SetTarget(self.Get());
                    }
                });
    }
}

void UIOfflineGemsMenu::Upgrade() { ProcessUIStuff(); }

void UIOfflineGemsMenu::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    m_closing = true;
    // The callback captures nothing, so opening the main menu does not depend on this component
    // once it has been handed to the pool.
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject(),
                                             []
                                             {
                                                 if (GameObject* menu = UIScreenOpener::Open("UI_MainMenu"))
                                                 {
                                                     if (auto* init = menu->GetComponent<IInitialize>())
                                                     {
                                                         init->Initialize();
                                                     }
                                                 }
                                             });
}
