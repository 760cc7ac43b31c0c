// A coloured rich-text message, optionally with an outline in a darker shade of a given colour.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

namespace engine::ui
{
class Text;
}

class UIFancyText : public engine::Component
{
public:
    /// The message label.
    engine::Ref<engine::ui::Text> MsgText;

    /// Text and colour.
    void Init(const std::string& msg, const engine::Color& baseCol);
    /// Also the outline: `outlineCol` with red, green and blue halved, fully opaque.
    void Init(const std::string& msg, const engine::Color& baseCol, const engine::Color& outlineCol);
};
