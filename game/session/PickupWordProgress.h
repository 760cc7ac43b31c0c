// The bonus word's progress: letters picked in order spell the current word of the game manager's
// list; each one picked is recorded in the session and in the saved PickupWordsData, and the word
// is complete when its last letter is picked, and collecting its reward moves on to the next word.
// Also the word's display text, what a word panel shows step by step, and the gem reward.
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
/// True when the current word has all its letters.
bool IsComplete(const PickupWordsData& data);
/// Collects a complete word: the next word, nothing of it picked; the gems it gives (0, and
/// nothing changed, when the word is not complete).
int Collect(const std::string& word, PickupWordsData& data);

/// What a word panel shows: first `startK` letters picked, then one step per further count.
struct Show
{
    int startK = 0;
    std::vector<int> steps;
    bool complete = false; ///< the word is complete: every letter in turn, then the reward waits
};
/// The panel's sequence for the saved progress and the letters picked this session.
Show ShowFor(const std::string& word, const PickupWordsData& data, const std::vector<int>& sessionIndices);
/// The reward bar's fill for `k` letters picked, 0..1.
float Fill(const std::string& word, int k);
} // namespace PickupWordProgress
