/*
 * Hands one yes/no answer to the stored callback and then closes; without a callback a click only
 * closes.
 */
#include "game/ui/UIConfirmMenu.h"

#include "engine/ui/Text.h"
#include "game/ui/UIPoolReturn.h"

using namespace engine;

void UIConfirmMenu::Init(const std::string& title, const std::string& message,
                         std::function<void(bool)> onClickCallback)
{
    if (Title)
    {
        Title->text = title;
    }
    if (MsgText)
    {
        MsgText->text = message;
    }
    clickCB = std::move(onClickCallback);
}

void UIConfirmMenu::OnClickYes()
{
    // Moving the callback out first keeps it alive while it runs, even if clickCB is cleared or
    // replaced meanwhile.
    if (auto cb = std::move(clickCB))
    {
        clickCB = nullptr; // answered once
        cb(true);
    }
    CloseMenu();
}

void UIConfirmMenu::OnClickNo()
{
    if (auto cb = std::move(clickCB))
    {
        clickCB = nullptr;
        cb(false);
    }
    CloseMenu();
}

void UIConfirmMenu::CloseMenu() { ReturnOwningPoolItem(GetGameObject()); }
