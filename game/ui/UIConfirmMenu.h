// A plain yes/no menu on the "UI_ConfirmMenu" item, used directly by the upgrade buttons: shows
// a title and a message, calls its click callback with the answer, then closes the item. Its
// callback is forgotten when the pool takes the item back.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <functional>
#include <string>

namespace engine::ui
{
class Text;
}

class UIConfirmMenu : public engine::Component, public IResetToDefaults
{
public:
    /// The menu's title and message labels.
    engine::Ref<engine::ui::Text> Title;
    engine::Ref<engine::ui::Text> MsgText;
    /// Called with true (yes) or false (no).
    std::function<void(bool)> clickCB;

    /// Shows `title` and `message`; `onClickCallback` gets the answer.
    void Init(const std::string& title, const std::string& message, std::function<void(bool)> onClickCallback);
    /// Button handlers: answer yes or no (once), then close.
    void OnClickYes();
    void OnClickNo();
    /// Returns the item to the pool.
    void CloseMenu();
    /// Forgets the callback when the pool takes the item back.
    void ResetToDefaults() override { clickCB = nullptr; }
};
