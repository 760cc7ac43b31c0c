// The bonus word's progress: letters picked in order spell the current word of the game manager's
// list; each one picked is recorded in the session and in the saved PickupWordsData, and the word
// is complete when its last letter is picked. Also the word's display text and its gem reward.
#pragma once

#include <string>
#include <vector>

struct PickupWordsData;

namespace PickupWordProgress
{
/// Records `letter` when it is the next letter of the current word (others are ignored), saving
/// the progress; true when it counted.
bool OnLetter(char letter);
/// The same on explicit state: `data` is advanced and `sessionIndices` appended; true when it counted.
bool Advance(const std::string& word, char letter, PickupWordsData& data, std::vector<int>& sessionIndices);
/// `word` with its first `k` letters in `colorTag` (e.g. "<color=lime>"), the rest plain.
std::string Formatted(const std::string& word, int k, const std::string& colorTag);
/// The gems a completed word gives: 10 per letter.
int Reward(const std::string& word);
} // namespace PickupWordProgress
