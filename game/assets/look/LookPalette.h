// The game's colours in one place: bright, saturated casual-game tones for characters, platforms,
// the path, gates, water themes and the sky. Plain constants; builders and scenes read them.
#pragma once

#include "engine/core/Math.h"

namespace LookPalette
{
inline constexpr engine::Color kCharacterBlue{0.16f, 0.52f, 1.0f, 1.0f};
inline constexpr engine::Color kCharacterYellow{1.0f, 0.80f, 0.10f, 1.0f};
inline constexpr engine::Color kCharacterRed{0.98f, 0.26f, 0.28f, 1.0f};
inline constexpr engine::Color kPlatformTop{0.98f, 0.97f, 0.93f, 1.0f};
inline constexpr engine::Color kPlatformSide{0.99f, 0.62f, 0.28f, 1.0f};
inline constexpr engine::Color kPathColor{0.36f, 0.82f, 1.0f, 1.0f};
inline constexpr engine::Color kAdditionColor{0.20f, 0.85f, 0.35f, 1.0f};
inline constexpr engine::Color kMultiplicationColor{0.18f, 0.62f, 1.0f, 1.0f};
inline constexpr engine::Color kSubtractionColor{1.0f, 0.32f, 0.30f, 1.0f};
inline constexpr engine::Color kDivisionColor{0.98f, 0.55f, 0.12f, 1.0f};
inline constexpr engine::Color kWaterShallow{0.20f, 0.78f, 0.95f, 1.0f};
inline constexpr engine::Color kWaterDeep{0.05f, 0.36f, 0.75f, 1.0f};
inline constexpr engine::Color kSkyTop{0.30f, 0.64f, 1.0f, 1.0f};
inline constexpr engine::Color kSkyHorizon{0.82f, 0.94f, 1.0f, 1.0f};
inline constexpr engine::Color kRocketBody{0.96f, 0.96f, 0.98f, 1.0f};
inline constexpr engine::Color kRocketTrim{0.95f, 0.22f, 0.30f, 1.0f};
} // namespace LookPalette
