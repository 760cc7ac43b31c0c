// Tuning records the game manager is set up with: the water themes (colours and how many levels
// each lasts) and the interface colours, gate colours among them. Plain data; the values come
// from the tuning files under assets/tuning/ when they are read, else these defaults.
#pragma once

#include "engine/core/Math.h"

#include <vector>

/// One water theme.
struct ThemeData
{
    engine::Color WaterColor{0.20f, 0.70f, 0.95f, 1.0f};
    engine::Color WaterDeepColor{0.05f, 0.35f, 0.70f, 1.0f};
};

/// The themes and the number of levels each lasts (0: always the first).
struct ThemeSetData
{
    std::vector<ThemeData> themes{ThemeData{}};
    int changeInterval = 5;
};

/// Colours the interface and the gates use.
struct UIUXData
{
    engine::Color MaxScoreOutlineColor{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color ScoreLowColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ScoreMedColor{0.6f, 1.0f, 0.4f, 1.0f};
    engine::Color ScoreHighColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color ScoreExtremeColor{1.0f, 0.35f, 0.3f, 1.0f};
    engine::Color AdditionColor{0.20f, 0.80f, 0.35f, 1.0f};
    engine::Color SubtractionColor{0.95f, 0.30f, 0.30f, 1.0f};
    engine::Color DivisionColor{0.85f, 0.25f, 0.55f, 1.0f};
    engine::Color MultiplicationColor{0.20f, 0.55f, 1.0f, 1.0f};
};
