/*
 * Picks a random icon name from the set for the given mood and puts its sprite and tint on the
 * image.
 */
#include "game/ui/UIEmojiFX.h"

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/ui/SpritesManager.h"

using namespace engine;

void UIEmojiFX::Initalize(EmoType emoType)
{
    const bool positive = emoType == EmoType::Positive;
    const std::vector<std::string>& names = positive ? positiveNames : negativeNames;
    // An empty list has no index to draw, so the image stays as it was.
    if (!EmojiImg || names.empty())
    {
        return;
    }
    const std::string& name = names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())))];
    SpritesManager::Apply(*EmojiImg, SpritesManager::Instance()->GetUIIconFor(name));
    EmojiImg->color = positive ? Color::White() : Color{1, 0, 0, 1};
}
