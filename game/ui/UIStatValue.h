// A statistic label: when enabled, shows the statistic's value as an integer followed by suffix.
// Reads only; it never changes a statistic.
#pragma once

#include "engine/core/GameObject.h"

#include <string>

namespace engine::ui
{
class Text;
}

class UIStatValue : public engine::Component
{
public:
    /// The statistic key ("STAT_HIGHSCORE", ...).
    std::string StatID;
    /// The label, and the text shown after the value.
    engine::Ref<engine::ui::Text> statValueText;
    std::string suffix;

    void OnEnable() override;
};
