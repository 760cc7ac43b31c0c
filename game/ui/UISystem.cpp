/*
 * Opens pop-ups, queues notifications and holds one loading display, all with items taken from the
 * object pool. A pop-up is filled by its UIPopUpHelper and then runs by itself. Notifications go
 * through notificationQ one at a time: the head is the one on screen, and the event for its item's
 * return removes it and shows the next. That chain needs the subscription made in Init, without
 * which the queue would stop after its first notification.
 */
#include "game/ui/UISystem.h"

#include "engine/core/Log.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIInfoNotification.h"
#include "game/ui/UINotification.h"
#include "game/ui/UIPopUpHelper.h"

#include <ctime>

using namespace engine;

void UISystem::Init(std::function<void()> callBack)
{
    // An ID of 0 means not subscribed, so a repeated Init does not add a second handler, which
    // would handle each returned item twice.
    if (m_returnedSub == 0)
    {
        Ref<UISystem> self(this);
        m_returnedSub = UIAnimator::uiElementReturnedBack.Subscribe(
            [self](GameObject* item)
            {
                if (self)
                {
                    self->HandleuiElementReturnedBack(item);
                }
            });
    }
    // Runs on every call, including those that find the subscription already made.
    CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
}

void UISystem::OnDestroy()
{
    if (m_returnedSub != 0)
    {
        UIAnimator::uiElementReturnedBack.Unsubscribe(m_returnedSub);
        // Back to 0, so that a later Init would subscribe again.
        m_returnedSub = 0;
    }
}

GameObject* UISystem::TakePopUp(const char* itemName)
{
    return ObjectPool::Instance()->GetItemFromPool(GameTags::UI, itemName);
}

namespace
{
// Finds the helper anywhere in the item's hierarchy. Null covers both a missing item and a missing
// helper, so callers need a single test.
UIPopUpHelper* HelperOf(GameObject* item, const char* itemName)
{
    if (!item)
    {
        return nullptr; // the pool has warned about the name
    }
    auto* helper = item->GetComponentInChildren<UIPopUpHelper>();
    if (!helper)
    {
        Log::Warning(std::string("UISystem: '") + itemName + "' carries no UIPopUpHelper");
    }
    return helper;
}
} // namespace

void UISystem::OpenInfoPopUp(const std::string& info, const std::string& iconID)
{
    if (auto* h = HelperOf(TakePopUp("UI_InfoPopUp"), "UI_InfoPopUp"))
    {
        h->Initialize(info, iconID);
    }
}

void UISystem::OpenInfoPopUp(const std::string& info, std::function<void(bool)> callbackOnConfirm)
{
    if (auto* h = HelperOf(TakePopUp("UI_InfoPopUp"), "UI_InfoPopUp"))
    {
        h->Initialize(info, std::move(callbackOnConfirm));
    }
}

void UISystem::OpenInfoPopUp(const std::string& info, const std::string& iconID,
                             std::function<void(bool)> callbackOnConfirm)
{
    if (auto* h = HelperOf(TakePopUp("UI_InfoPopUp"), "UI_InfoPopUp"))
    {
        // Only the four-argument form takes both an icon and a callback, so a title has to be
        // passed along.
        h->Initialize(info, "", std::move(callbackOnConfirm), iconID);
    }
}

void UISystem::OpenConfirmPopUp(const std::string& message, const std::string& Title,
                                std::function<void(bool)> onConfirmAction)
{
    if (auto* h = HelperOf(TakePopUp("UI_ConfirmMenu"), "UI_ConfirmMenu"))
    {
        h->Initialize(message, Title, std::move(onConfirmAction));
    }
}

void UISystem::OpenConfirmPopUp(const std::string& message, const std::string& Title,
                                std::function<void(bool)> onConfirmAction, const std::string& iconID)
{
    if (auto* h = HelperOf(TakePopUp("UI_ConfirmMenu"), "UI_ConfirmMenu"))
    {
        h->Initialize(message, Title, std::move(onConfirmAction), iconID);
    }
}

// Local time to the second, so two requests within one second share an ID. The text takes 19
// characters and a terminator, which fits the buffer.
std::string UISystem::NotificationID()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

// Wraps the request in an action that does its work only when its turn comes: take the item for
// the location, let `fill` write into it, and record it under `id`. Everything is captured by
// value, since the action may run long after this call has returned.
void UISystem::ShowNotification(const std::string& id, NotificationLocation loc,
                                const std::function<void(GameObject&)>& fill)
{
    Ref<UISystem> self(this);
    RegisterNotificationToQ(
        id,
        [self, id, loc, fill]
        {
            if (!self)
            {
                return;
            }
            const char* name = loc == NotificationLocation::Top ? "UI_InfoNotification" : "UI_InfoNotificationMiddle";
            GameObject* item = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, name);
            if (!item)
            {
                // Without its item the head would never close and every later notification would wait forever.
                Log::Warning(std::string("UISystem: no '") + name + "' to show a notification; skipped");
                // Removes this request from the head by hand, as no item will come back to do it,
                // then moves on to the next one.
                if (!self->notificationQ.empty())
                {
                    self->notificationQ.pop_front();
                }
                self->ShowNextNotification();
                return;
            }
            fill(*item);
            // Recorded so that HandleuiElementReturnedBack can recognise the item when it comes
            // back.
            self->notificationObjRefDict[id] = item;
        });
}

void UISystem::ShowGenericUINotification(const std::string& message, NotificationLocation loc)
{
    ShowNotification(NotificationID(), loc,
                     [message](GameObject& item)
                     {
                         if (auto* n = item.GetComponentInChildren<UIInfoNotification>())
                         {
                             n->Initialize(message);
                         }
                     });
}

void UISystem::ShowGenericUINotification(const std::string& message, const std::string& iconName,
                                         NotificationLocation loc)
{
    ShowNotification(NotificationID(), loc,
                     [message, iconName](GameObject& item)
                     {
                         if (auto* n = item.GetComponentInChildren<UIInfoNotification>())
                         {
                             n->Initialize(message, iconName);
                         }
                     });
}

void UISystem::ShowGenericUINotification(const std::string& message, const std::shared_ptr<Texture>& tex,
                                         NotificationLocation loc)
{
    ShowNotification(NotificationID(), loc,
                     [message, tex](GameObject& item)
                     {
                         if (auto* n = item.GetComponentInChildren<UIInfoNotification>())
                         {
                             n->Initialize(message, tex);
                         }
                     });
}

void UISystem::ShowGenericUINotification(const std::string& message, float timeInSeconds, NotificationLocation loc)
{
    ShowNotification(NotificationID(), loc,
                     [message, timeInSeconds](GameObject& item)
                     {
                         if (auto* n = item.GetComponentInChildren<UIInfoNotification>())
                         {
                             n->Initialize(message);
                         }
                         // The close call stops any wait already running, so timeInSeconds takes
                         // the place of the default lifetime.
                         if (auto* close = item.GetComponentInChildren<UINotification>())
                         {
                             close->CloseNotificationAfterSeconds(timeInSeconds);
                         }
                     });
}

// Starts the queue only when the new entry is alone in it. Of three quick requests the first is
// shown at once, as the size is 1, and the others, at sizes 2 and 3, wait for a returned item to
// bring them forward.
void UISystem::RegisterNotificationToQ(const std::string& ID, std::function<void()> action)
{
    notificationQ.push_back({ID, std::move(action)});
    if (notificationQ.size() == 1)
    {
        ShowNextNotification();
    }
}

// Runs the head's action but leaves the head in place: it stays queued while on screen, which is
// what makes later requests wait.
void UISystem::ShowNextNotification()
{
    if (!notificationQ.empty())
    {
        auto action = notificationQ.front().action; // a copy: the action may pop the head
        action();
    }
}

// Advances the queue when a notification's item comes back. The event reports other interface
// items too, such as pop-ups, so an item not recorded in notificationObjRefDict is ignored and the
// queue stays as it is.
void UISystem::HandleuiElementReturnedBack(GameObject* item)
{
    if (notificationQ.empty() || item == nullptr)
    {
        return;
    }
    bool isShown = false;
    for (const auto& [id, obj] : notificationObjRefDict)
    {
        isShown = isShown || obj.Get() == item;
    }
    if (!isShown)
    {
        return;
    }
    // The ID is read from the head, so the erase must come before the pop. The entry is also gone
    // before the next notification is shown, so a repeated ID finds its slot free.
    notificationObjRefDict.erase(notificationQ.front().ID);
    notificationQ.pop_front();
    ShowNextNotification();
}

void UISystem::ShowGenericLoading()
{
    // Gives back a display that is still held; otherwise the assignment below would drop the only
    // reference kept here and the item could not be returned later.
    CloseGenericLoading();
    genericLoadingCanvas = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_GenericLoadingDisplay");
}

void UISystem::CloseGenericLoading()
{
    // Does nothing when no display is held, so it can be called without a matching
    // ShowGenericLoading.
    if (genericLoadingCanvas)
    {
        ObjectPool::Instance()->ReturnItemToPool(genericLoadingCanvas.Get());
        genericLoadingCanvas.Reset();
    }
}
