/*
 * Fills a pooled pop-up and turns a button press into a callback. The forms with a callback all
 * end in the message-and-callback overload, which starts waitForConfirm. While flag is set,
 * Confirm and Cancel only record the answer, and the routine delivers it and closes the item; with
 * flag clear, a press closes the item directly.
 */
#include "game/ui/UIPopUpHelper.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/UIPoolReturn.h"

using namespace engine;

void UIPopUpHelper::SetIcon(const std::string& iconID)
{
    if (OptionalIcon)
    {
        SpritesManager::Apply(*OptionalIcon, SpritesManager::Instance()->GetUIIconFor(iconID));
    }
}

void UIPopUpHelper::Initialize(const std::string& info, const std::string& iconID)
{
    if (InfoText)
    {
        InfoText->text = info;
    }
    SetIcon(iconID);
}

void UIPopUpHelper::Initialize(const std::string& info, std::function<void(bool)> callback)
{
    // Stored before the routine starts, because waitForConfirm takes it from this field when the
    // answer is in.
    confirmCallback = std::move(callback);
    if (InfoText)
    {
        InfoText->text = info;
    }
    StartRoutine(waitForConfirm());
}

void UIPopUpHelper::Initialize(const std::string& message, const std::string& title, std::function<void(bool)> callback)
{
    if (PopUpTitle)
    {
        PopUpTitle->text = title;
    }
    Initialize(message, std::move(callback));
}

void UIPopUpHelper::Initialize(const std::string& message, const std::string& title, std::function<void(bool)> callback,
                               const std::string& iconID)
{
    if (PopUpTitle)
    {
        PopUpTitle->text = title;
    }
    SetIcon(iconID);
    Initialize(message, std::move(callback));
}

void UIPopUpHelper::MarkAnswered()
{
    // Clearing flag meets one half of the loop's exit condition, and the frame number delays the
    // other half: a press in frame 100 keeps the routine waiting through 100 and is delivered in
    // 101.
    flag = false;
    m_answeredFrame = Time::FrameCount();
}

void UIPopUpHelper::Confirm()
{
    isConfirm = true;
    if (flag)
    {
        MarkAnswered();
    }
    else
    {
        CloseMenu();
    }
}

void UIPopUpHelper::Cancel()
{
    if (flag)
    {
        isConfirm = false;
        MarkAnswered();
    }
    else
    {
        CloseMenu();
    }
}

void UIPopUpHelper::CloseMenu() { ReturnOwningPoolItem(GetGameObject()); }

Routine UIPopUpHelper::waitForConfirm()
{
    flag = true;
    // The answer is delivered on the frame after the press, whichever phase the press came in.
    while (flag || Time::FrameCount() <= m_answeredFrame)
    {
        co_await NextFrame{};
    }
    // The callback is moved to a local, so the field can be emptied before the call. A moved-from
    // std::function has an unspecified value, so the field is set to null explicitly. Without a
    // callback the item just closes.
    if (auto callback = std::move(confirmCallback))
    {
        confirmCallback = nullptr;
        callback(isConfirm);
    }
    CloseMenu();
}

// Clears what the last use left behind, so that the next user of the item does not inherit its
// text, icon, answer or callback.
void UIPopUpHelper::ResetToDefaults()
{
    if (InfoText)
    {
        InfoText->text.clear();
    }
    flag = false;
    isConfirm = false;
    confirmCallback = nullptr;
    if (PopUpTitle)
    {
        PopUpTitle->text = defaultTitle;
    }
    if (OptionalIcon)
    {
        SpritesManager::Apply(*OptionalIcon, SpritesManager::Instance()->GetEmptySprite());
    }
}
