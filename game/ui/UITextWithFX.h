// A blinking background behind a text: while enabled, its colour alternates between col1 and
// col2 every 0.2 s of game time, starting with col1.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine::ui
{
class Image;
}

class UITextWithFX : public engine::Component
{
public:
    /// The blinking background and its two colours.
    engine::Ref<engine::ui::Image> fxBg;
    engine::Color col1 = engine::Color::White();
    engine::Color col2{1, 0.85f, 0.2f, 1};

    void OnEnable() override;

private:
    engine::Routine Blink();
};
