// Headless play of one level for automation: boots the game, presses play through the main
// menu's play action, draws a stroke (given, or the level's own route) through the real input
// path and the real camera, runs until the level is won and paid out, lost, or a time limit, and
// writes the play report and, when asked, a picture of the last frame (drawn offscreen once play
// is over, so the play itself runs as fast as without one).
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

class GameRuntime;
struct CommandLineOptions;

struct HeadlessPlayOptions
{
    std::vector<engine::Vector2> stroke; ///< ground points; empty: press play and draw nothing
    double seconds = 120.0;              ///< game-time limit
    std::string report;                  ///< "-" for standard output, a file, or empty for none
    std::string screenshot;              ///< PNG of the last frame, or empty for none
    int width = 540;                     ///< the picture's size in pixels
    int height = 960;
};

/// Plays on a booted-to-be runtime; returns the exit status (0, or 1 when the report or the
/// picture cannot be written).
int RunHeadlessPlay(GameRuntime& runtime, const HeadlessPlayOptions& options);
