// The screen the game draws on: its size in pixels (the window's, or 1080×1920 portrait when
// headless) and its density. Screen maths (cameras, the interface) reads it from here.
#pragma once

namespace engine
{

namespace Screen
{
inline constexpr int kHeadlessWidth = 1080;
inline constexpr int kHeadlessHeight = 1920;
int Width();
int Height();
float Dpi();
/// Set by the window backend when the window opens or is resized.
void SetSize(int width, int height, float dpi = 96.0f);
} // namespace Screen

} // namespace engine
