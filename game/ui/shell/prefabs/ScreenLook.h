// The visual language of the screens around play: the palette (bright fills on a deep navy, warm
// yellow and green actions), big outlined headlines, chunky buttons with a darker base and a soft
// drop shadow, cards and icon buttons. Builders only: what a button does is the caller's.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace ScreenLook
{
/// Deep navy of panels; the lighter navy of cards on them.
inline const engine::Color kPanel{0.13f, 0.15f, 0.22f, 1.0f};
inline const engine::Color kCard{0.20f, 0.23f, 0.33f, 1.0f};
/// Outline of headlines.
inline const engine::Color kOutline{0.05f, 0.15f, 0.35f, 1.0f};
/// Actions: green (go on), yellow (secondary), their darker bases.
inline const engine::Color kGreen{0.30f, 0.82f, 0.36f, 1.0f};
inline const engine::Color kGreenBase{0.13f, 0.52f, 0.20f, 1.0f};
inline const engine::Color kYellow{0.98f, 0.73f, 0.18f, 1.0f};
inline const engine::Color kYellowBase{0.78f, 0.49f, 0.06f, 1.0f};
/// Switched on / off.
inline const engine::Color kOn{0.22f, 0.72f, 0.98f, 1.0f};
inline const engine::Color kOnBase{0.08f, 0.42f, 0.70f, 1.0f};
inline const engine::Color kOff{0.55f, 0.58f, 0.66f, 1.0f};
inline const engine::Color kOffBase{0.33f, 0.35f, 0.42f, 1.0f};
/// Gem violet, soft secondary text, a soft shadow.
inline const engine::Color kGem{0.62f, 0.40f, 1.0f, 1.0f};
inline const engine::Color kSoftText{0.72f, 0.78f, 0.95f, 1.0f};
inline const engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.28f};

/// A bold label with a dark outline (white unless `color`).
engine::ui::Text* Headline(engine::GameObject& parent, const char* name, engine::Vector2 pos, engine::Vector2 size,
                           float fontSize, std::string text = {}, engine::Color color = engine::Color::White());
/// A rounded card with a soft shadow below it; returns the card's object.
engine::GameObject* Card(engine::GameObject& parent, const char* name, engine::Vector2 pos, engine::Vector2 size,
                         engine::Color color = kCard);
/// A chunky button: base, face in `face` that shrinks while pressed, a label; returns the button
/// (its object is the face; the holder is named `name`).
engine::ui::Button* BigButton(engine::GameObject& parent, const char* name, engine::Vector2 pos, engine::Vector2 size,
                              engine::Color face, engine::Color base, const char* text, std::function<void()> onClick,
                              engine::Color textColor = engine::Color::White());
/// A round close button ("X" drawn as a label) at `pos`.
engine::ui::Button* CloseButton(engine::GameObject& parent, engine::Vector2 pos, std::function<void()> onClick);
} // namespace ScreenLook
