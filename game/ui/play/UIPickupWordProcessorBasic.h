// The small bonus-word banner: whenever it is enabled it shows the current word with its picked
// letters in green and, when it has them, the reward (10 gems a letter) and the reward bar filled
// by the share of letters picked. It changes nothing.
#pragma once

#include "engine/core/GameObject.h"

#include <string>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UIPickupWordProcessorBasic : public engine::Component
{
public:
    static constexpr const char* kPickedColor = "<color=#00D60AFF>";

    engine::Ref<engine::ui::Text> WordText;
    /// Optional.
    engine::Ref<engine::ui::Text> RewardAmtText;
    /// Optional.
    engine::Ref<engine::ui::Image> RewardFillImage;
    std::string currPickupWord;

    void OnEnable() override;
    /// Shows the saved progress again.
    void Refresh();
};
