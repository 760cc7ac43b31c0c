/*
 * Fills the banner's word, reward amount and bar from the current word and the saved letter index,
 * each time the object is enabled and again on request; it only reads from the managers.
 */
#include "game/ui/play/UIPickupWordProcessorBasic.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/records/PickupWordsData.h"
#include "game/session/GameManager.h"
#include "game/session/PickupWordProgress.h"

using namespace engine;

void UIPickupWordProcessorBasic::OnEnable() { Refresh(); }

void UIPickupWordProcessorBasic::Refresh()
{
    GameManager* gm = GameManager::Instance();
    GameDataManager* store = GameDataManager::Instance();
    if (gm == nullptr || store == nullptr)
    {
        return;
    }
    currPickupWord = gm->GetCurrentPickupWord();
    auto data = store->GetPickupWordsData();
    // The saved index counts from zero, so adding one gives the number of letters picked: index 2
    // means 3 letters, and with no record -1 + 1 gives 0.
    const int k = (data ? data->lastPickedLetterIndex : -1) + 1;
    if (WordText)
    {
        WordText->text = PickupWordProgress::Formatted(currPickupWord, k, kPickedColor);
    }
    if (RewardAmtText)
    {
        RewardAmtText->text = std::to_string(PickupWordProgress::Reward(currPickupWord));
    }
    if (RewardFillImage)
    {
        RewardFillImage->SetFillAmount(PickupWordProgress::Fill(currPickupWord, k));
    }
}
