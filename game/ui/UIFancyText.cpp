/*
 * Writes a message and its colours to a text label, doing nothing when no label is set; the
 * outline form builds on the plain one.
 */
#include "game/ui/UIFancyText.h"

#include "engine/ui/Text.h"

void UIFancyText::Init(const std::string& msg, const engine::Color& baseCol)
{
    if (MsgText)
    {
        MsgText->text = msg;
        MsgText->color = baseCol;
    }
}

void UIFancyText::Init(const std::string& msg, const engine::Color& baseCol, const engine::Color& outlineCol)
{
    Init(msg, baseCol);
    if (MsgText)
    {
        // An input of (0.8, 0.4, 0.2) gives (0.4, 0.2, 0.1); its own alpha is not used.
        MsgText->outlineColor = {outlineCol.r * 0.5f, outlineCol.g * 0.5f, outlineCol.b * 0.5f, 1.0f};
    }
}
