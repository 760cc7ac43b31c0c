/*
 * Refreshes the label on enable only; a value that changes while it is shown appears at the next
 * enable.
 */
#include "game/ui/UIStatValue.h"

#include "engine/ui/Text.h"
#include "game/progress/GameStatistics.h"

void UIStatValue::OnEnable()
{
    if (statValueText)
    {
        statValueText->text = std::to_string(GameStatistics::Instance()->GetStatValue(StatID)) + suffix;
    }
}
