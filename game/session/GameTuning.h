// The game manager's tuning as plain data: the water themes and how often they change, the
// interface colours (score colours and the four gate colours) and the words the letter pickups
// spell. Filled by GameTuningFiles from assets/tuning; the built-in values are the shipped ones.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

/// One water theme.
struct ThemeData
{
    std::string name;
    engine::Color WaterColor;
    engine::Color WaterDeepColor;
};

/// The water themes in level order.
struct ThemeSetData
{
    std::vector<ThemeData> themes; ///< never empty once read
    int changeInterval = 5;        ///< levels per theme; 0 keeps theme 0
};

/// Colours of the interface.
struct UIUXData
{
    engine::Color MaxScoreOutlineColor;
    engine::Color ScoreLowColor;
    engine::Color ScoreMedColor;
    engine::Color ScoreHighColor;
    engine::Color ScoreExtremeColor;
    engine::Color AdditionColor;
    engine::Color SubtractionColor;
    engine::Color DivisionColor;
    engine::Color MultiplicationColor;
};

/// The words the letter pickups spell, in order.
struct PickupWords
{
    std::vector<std::string> words; ///< never empty once read; capital letters A to Z
};
