#include "game/session/PickupWordProgress.h"

#include "game/progress/GameDataManager.h"
#include "game/progress/records/PickupWordsData.h"
#include "game/session/GameManager.h"

#include <memory>

bool PickupWordProgress::Advance(const std::string& word, char letter, PickupWordsData& data,
                                 std::vector<int>& sessionIndices)
{
    const int k = data.lastPickedLetterIndex + 1;
    if (word.empty() || data.lastCompletedWordIndex == data.currentWordIndex || k < 0 ||
        k >= static_cast<int>(word.size()) || word[static_cast<std::size_t>(k)] != letter)
    {
        return false;
    }
    sessionIndices.push_back(k);
    data.lastPickedLetterIndex = k;
    if (k == static_cast<int>(word.size()) - 1)
    {
        data.lastCompletedWordIndex = data.currentWordIndex;
    }
    return true;
}

bool PickupWordProgress::OnLetter(char letter)
{
    GameManager* gm = GameManager::Instance();
    GameDataManager* store = GameDataManager::Instance();
    std::shared_ptr<PickupWordsData> current = store->GetPickupWordsData();
    auto data = std::make_shared<PickupWordsData>(current ? *current : PickupWordsData{});
    if (!Advance(gm->GetCurrentPickupWord(), letter, *data, gm->sessionPickupLetterIndices))
    {
        return false;
    }
    store->SetPickUpWordsData(data); // stores and saves
    return true;
}

std::string PickupWordProgress::Formatted(const std::string& word, int k, const std::string& colorTag)
{
    if (k <= 0)
    {
        return word;
    }
    const std::size_t n = std::min(word.size(), static_cast<std::size_t>(k));
    return colorTag + word.substr(0, n) + "</color>" + word.substr(n);
}

int PickupWordProgress::Reward(const std::string& word)
{
    return static_cast<int>(word.size()) * GameManager::PickupLetterValue;
}
