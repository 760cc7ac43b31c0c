// The game's version text. It is written once, as the project version in the top-level
// CMakeLists.txt, and handed to the code by the build (SWARMLINE_VERSION on game_app).
#pragma once

/// The version text, e.g. "0.1.0".
inline constexpr const char* kGameVersion = SWARMLINE_VERSION;
