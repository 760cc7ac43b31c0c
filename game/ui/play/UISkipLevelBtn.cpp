/*
 * Plays a rewarded video on a press if one is ready, and ignores its result.
 */
#include "game/ui/play/UISkipLevelBtn.h"

#include "game/services/QAV_AdManager.h"

void UISkipLevelBtn::SkipLevel()
{
    QAV_AdManager* ads = QAV_AdManager::Instance();
    if (ads->IsRewardedVideoAvailable())
    {
        ads->ShowRewardedVideo([](bool) {});
    }
}
