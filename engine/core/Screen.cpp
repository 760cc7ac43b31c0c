/*
 * Holds the screen's size and density in process-wide variables, which keep headless defaults
 * until SetSize replaces them.
 */
#include "engine/core/Screen.h"

namespace engine
{
namespace
{
int g_width = Screen::kHeadlessWidth;
int g_height = Screen::kHeadlessHeight;
float g_dpi = 96.0f;
} // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
float Screen::Dpi() { return g_dpi; }

void Screen::SetSize(int width, int height, float dpi)
{
    // Sizes stay at least 1: 0×720 is stored as 1×720.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
    g_dpi = dpi;
}

} // namespace engine
