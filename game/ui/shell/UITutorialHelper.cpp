/*
 * Filters gestures by the step's type and sends the matching ones to Complete, which acts once
 * until Initialize, OnEnable or ResetToDefaults clears the flag.
 */
#include "game/ui/shell/UITutorialHelper.h"

#include "game/ui/UIPoolReturn.h"

void UITutorialHelper::Initialize(std::function<void()> onCompleteCB)
{
    completeCB = std::move(onCompleteCB);
    m_completed = false;
}

void UITutorialHelper::OnPointerDown(const engine::ui::PointerEventData& data)
{
    (void)data;
    if (type == TutorialType::Tap || type == TutorialType::Flip)
    {
        Complete();
    }
}

void UITutorialHelper::onSwipeUp()
{
    if (type == TutorialType::SwipeUp)
    {
        Complete();
    }
}

void UITutorialHelper::onSwipeDown()
{
    if (type == TutorialType::SwipeDown)
    {
        Complete();
    }
}

void UITutorialHelper::ResetToDefaults()
{
    completeCB = nullptr;
    m_completed = false;
}

void UITutorialHelper::Complete()
{
    if (m_completed)
    {
        return; // a second touch while the step closes completes nothing
    }
    m_completed = true;
    // Run from a local so that the function stays alive if the call resets or replaces completeCB.
    std::function<void()> callback = std::move(completeCB);
    completeCB = nullptr;
    if (callback)
    {
        callback();
    }
    // The step may sit on a child of the pooled screen, so the owning item is returned.
    ReturnOwningPoolItem(GetGameObject());
}
