// A text whose message and font size are set by whoever spawns it.
#pragma once

#include "engine/core/GameObject.h"

#include <string>

namespace engine::ui
{
class Text;
}

class UIDynamicText : public engine::Component
{
public:
    /// The label it fills.
    engine::Ref<engine::ui::Text> TextField;

    /// Sets the text and its font size (canvas units per em).
    void Initialize(const std::string& msg, float fontSize);
};
