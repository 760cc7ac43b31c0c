/*
 * Tracks a word through two indices in the saved data: the last letter picked and the last word
 * completed. OnLetter loads that data, lets Advance test and apply one letter, and saves only if
 * it counted. The remaining functions work on values passed in, turning the same state into text,
 * panel steps, a fill and a reward.
 */
#include "game/session/PickupWordProgress.h"

#include "game/progress/GameDataManager.h"
#include "game/progress/records/PickupWordsData.h"
#include "game/session/GameManager.h"

#include <algorithm>
#include <memory>

// Only the letter right after the last picked one counts. For "CAT" with lastPickedLetterIndex 0,
// k is 1 and only 'A' is accepted; 'T' then gives k = 2, the last index, and marks the word
// complete. A complete word takes no more letters until Collect moves on.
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
    const std::string word = gm->GetCurrentPickupWord(); // first, as it may start the list again
    std::shared_ptr<PickupWordsData> current = store->GetPickupWordsData();
    // Works on a copy, so a rejected letter leaves the stored record untouched; with no record, a
    // default one is used.
    auto data = std::make_shared<PickupWordsData>(current ? *current : PickupWordsData{});
    if (!Advance(word, letter, *data, gm->sessionPickupLetterIndices))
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
    // A k beyond the word is cut to its length. For "CAT", k = 2 and "<color=lime>" the result is
    // "<color=lime>CA</color>T".
    const std::size_t n = std::min(word.size(), static_cast<std::size_t>(k));
    return colorTag + word.substr(0, n) + "</color>" + word.substr(n);
}

int PickupWordProgress::Reward(const std::string& word)
{
    return static_cast<int>(word.size()) * GameManager::PickupLetterValue;
}

bool PickupWordProgress::IsComplete(const PickupWordsData& data)
{
    return data.lastCompletedWordIndex == data.currentWordIndex;
}

int PickupWordProgress::Collect(const std::string& word, PickupWordsData& data)
{
    if (!IsComplete(data))
    {
        return 0;
    }
    // Raising the index also ends the complete state, so a second call pays 0.
    data.currentWordIndex += 1;
    data.lastPickedLetterIndex = -1;
    return Reward(word);
}

PickupWordProgress::Show PickupWordProgress::ShowFor(const std::string& word, const PickupWordsData& data,
                                                     const std::vector<int>& sessionIndices)
{
    Show show;
    // A complete word replays from zero, whichever session its letters came from: "CAT" gives
    // steps 1, 2, 3.
    if (IsComplete(data))
    {
        show.complete = true;
        for (int k = 1; k <= static_cast<int>(word.size()); ++k)
        {
            show.steps.push_back(k);
        }
        return show;
    }
    if (sessionIndices.empty())
    {
        show.startK = data.lastPickedLetterIndex + 1;
        return show;
    }
    // An index equals the number of letters before it, so session indices 1 and 2 start the panel
    // at 1 and step to 2 and 3.
    show.startK = sessionIndices.front();
    for (int s : sessionIndices)
    {
        show.steps.push_back(s + 1);
    }
    return show;
}

float PickupWordProgress::Fill(const std::string& word, int k)
{
    if (word.empty())
    {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(k, 0, static_cast<int>(word.size()))) / static_cast<float>(word.size());
}
