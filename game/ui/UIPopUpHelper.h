// The component on the info and confirm pop-up items: fills the message, title and icon, and for
// the forms with a callback waits for a button, calls back with the answer on the frame after
// the press, then closes the item. Reset by the pool on return; it never opens itself.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <functional>
#include <string>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UIPopUpHelper : public engine::Component, public IResetToDefaults
{
public:
    /// The message.
    engine::Ref<engine::ui::Text> InfoText;
    /// The title, may be absent.
    engine::Ref<engine::ui::Text> PopUpTitle;
    /// An icon looked up by name, may be absent.
    engine::Ref<engine::ui::Image> OptionalIcon;
    /// True while the pop-up waits for a button.
    bool flag = false;
    /// The answer passed to the callback.
    bool isConfirm = false;
    /// Called once with the answer.
    std::function<void(bool)> confirmCallback;
    /// Title restored on reset.
    std::string defaultTitle = "Are You Sure?";

    /// Message and icon; nothing waits.
    void Initialize(const std::string& info, const std::string& iconID);
    /// Message; waits for a button and calls back.
    void Initialize(const std::string& info, std::function<void(bool)> callback);
    /// Title and message; waits and calls back.
    void Initialize(const std::string& message, const std::string& title, std::function<void(bool)> callback);
    /// Title, icon and message; waits and calls back.
    void Initialize(const std::string& message, const std::string& title, std::function<void(bool)> callback,
                    const std::string& iconID);

    /// Button handlers: answer yes (Confirm and Ok are the same), answer no, close.
    void Confirm();
    void Ok() { Confirm(); }
    void Cancel();
    /// Returns the item to the pool.
    void CloseMenu();
    void ResetToDefaults() override;

private:
    engine::Routine waitForConfirm();
    void SetIcon(const std::string& iconID);
    void MarkAnswered();
    std::uint64_t m_answeredFrame = 0;
};
