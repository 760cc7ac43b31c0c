/*
 * Writes the caller's message and font size to the label, if set.
 */
#include "game/ui/UIDynamicText.h"

#include "engine/ui/Text.h"

void UIDynamicText::Initialize(const std::string& msg, float fontSize)
{
    if (TextField)
    {
        TextField->text = msg;
        TextField->fontSize = fontSize;
    }
}
