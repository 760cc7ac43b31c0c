// The one manager through which the game opens pop-ups, asks for confirmation, shows short
// notifications and covers the screen with a loading display, all of them "UI" pool items.
// Notifications are shown one at a time in request order; the queue advances when the shown
// one's closing animation has ended (UIAnimator::uiElementReturnedBack). Never draws itself.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine
{
class Texture;
}

class UISystem : public QAV_Singleton<UISystem>, public IInitCallBack
{
public:
    /// Which notification item to use: Top takes "UI_InfoNotification", any other value the middle one.
    enum class NotificationLocation
    {
        Top = 0,
        Middle = 1
    };
    /// A requested notification: its ID and the action that shows it.
    struct NotificationQueueItem
    {
        std::string ID;
        std::function<void()> action;
    };

    /// Requested and not yet finished; the head is on screen.
    std::deque<NotificationQueueItem> notificationQ;
    /// The item showing the head notification, under the head's ID.
    std::map<std::string, engine::Ref<engine::GameObject>> notificationObjRefDict;
    /// The loading display last taken from the pool.
    engine::Ref<engine::GameObject> genericLoadingCanvas;

    /// Subscribes to returned screens, reports its start-up done, then calls `callBack`.
    void Init(std::function<void()> callBack) override;

    /// Message and icon; any button closes it.
    void OpenInfoPopUp(const std::string& info, const std::string& iconID);
    /// Message; waits for a button and calls back with the answer.
    void OpenInfoPopUp(const std::string& info, std::function<void(bool)> callbackOnConfirm);
    /// Empty title, icon and message; waits and calls back.
    void OpenInfoPopUp(const std::string& info, const std::string& iconID, std::function<void(bool)> callbackOnConfirm);
    /// Title and message on "UI_ConfirmMenu"; waits and calls back.
    void OpenConfirmPopUp(const std::string& message, const std::string& Title,
                          std::function<void(bool)> onConfirmAction);
    /// Title, icon and message on "UI_ConfirmMenu"; waits and calls back.
    void OpenConfirmPopUp(const std::string& message, const std::string& Title,
                          std::function<void(bool)> onConfirmAction, const std::string& iconID);

    /// Queues a notification with the item's default life time.
    void ShowGenericUINotification(const std::string& message, NotificationLocation loc = NotificationLocation::Top);
    /// As above; the icon name is accepted and not shown.
    void ShowGenericUINotification(const std::string& message, const std::string& iconName, NotificationLocation loc);
    /// As above; the texture is accepted and not shown.
    void ShowGenericUINotification(const std::string& message, const std::shared_ptr<engine::Texture>& tex,
                                   NotificationLocation loc);
    /// Queues a notification that closes `timeInSeconds` (game time) after it appears.
    void ShowGenericUINotification(const std::string& message, float timeInSeconds, NotificationLocation loc);

    /// Closes a loading display already held, then takes a new one and holds it.
    void ShowGenericLoading();
    /// Returns the held loading display, if any.
    void CloseGenericLoading();

    /// Appends a request; shows it at once when the queue was empty.
    void RegisterNotificationToQ(const std::string& ID, std::function<void()> action);
    /// Runs the head's action (it stays in the queue while shown).
    void ShowNextNotification();
    /// Advances the queue when `item` is the shown notification's item.
    void HandleuiElementReturnedBack(engine::GameObject* item);

    void OnDestroy() override;

    /// The local date and time to the second, as notification IDs use it.
    static std::string NotificationID();

private:
    void ShowNotification(const std::string& id, NotificationLocation loc,
                          const std::function<void(engine::GameObject&)>& fill);
    engine::GameObject* TakePopUp(const char* itemName);
    engine::SubscriptionId m_returnedSub = 0;
};
