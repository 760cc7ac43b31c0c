// An emoji that pops over the game: a random happy icon in white, or a random sad one tinted red.
// Icons come from SpritesManager by name.
#pragma once

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace engine::ui
{
class Image;
}

class UIEmojiFX : public engine::Component
{
public:
    /// Which set of icons to pick from.
    enum class EmoType
    {
        Positive = 0,
        Negative = 1
    };

    /// The emoji image and the icon names of each set.
    engine::Ref<engine::ui::Image> EmojiImg;
    std::vector<std::string> positiveNames{"happy", "happy2", "kiss", "love"};
    std::vector<std::string> negativeNames{"cry", "dead", "sad"};

    /// Shows a random icon of the set (white for Positive, red for Negative).
    void Initalize(EmoType emoType);
};
