// Letter-word progress as the save file stores it. Plain record; the word processor changes it.
#pragma once

#include <cstdint>

/// Indexes into the word list of the letter pickups.
struct PickupWordsData
{
    int32_t currentWordIndex = 0;        ///< the word being spelled
    int32_t lastPickedLetterIndex = -1;  ///< last letter collected in the current word
    int32_t lastCompletedWordIndex = -1; ///< last completed word
};
