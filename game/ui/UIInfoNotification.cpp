/*
 * Writes the message to the label if there is one; the two-argument forms drop their second
 * argument and forward to the one-string form.
 */
#include "game/ui/UIInfoNotification.h"

#include "engine/ui/Text.h"

void UIInfoNotification::Initialize(const std::string& info)
{
    if (infoText)
    {
        infoText->text = info;
    }
}

void UIInfoNotification::Initialize(const std::string& info, const std::string&) { Initialize(info); }
void UIInfoNotification::Initialize(const std::string& info, const std::shared_ptr<engine::Texture>&)
{
    Initialize(info);
}
