/*
 * Reads the statistic once per enable, so later changes show at the next enable.
 */
#include "game/ui/UIStatValueRichText.h"

#include "engine/ui/Text.h"
#include "game/progress/GameStatistics.h"

void UIStatValueRichText::OnEnable()
{
    if (statValueText)
    {
        statValueText->text = std::to_string(GameStatistics::Instance()->GetStatValue(StatID));
    }
}
