// The kinds of gesture a tutorial step waits for; carried by the game manager's tutorial event and
// read by the tutorial steps of the interface.
#pragma once

/// The gesture a tutorial step waits for.
enum class TutorialType
{
    SwipeUp = 0,
    SwipeDown = 1,
    Flip = 2,
    Tap = 3,
    None = 4
};
