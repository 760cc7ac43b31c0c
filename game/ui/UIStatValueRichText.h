// A rich-text statistic label: when enabled, shows the statistic's value alone. Reads only.
#pragma once

#include "engine/core/GameObject.h"

#include <string>

namespace engine::ui
{
class Text;
}

class UIStatValueRichText : public engine::Component
{
public:
    /// The statistic key and the label showing it.
    std::string StatID;
    engine::Ref<engine::ui::Text> statValueText;

    void OnEnable() override;
};
