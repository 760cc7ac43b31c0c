#include "game/ui/skins/SkinIcon.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ui/SpritesManager.h"

#include <cstdint>

using namespace engine;

namespace SkinIcon
{
Color ColorFor(const std::string& id)
{
    // FNV-1a over the id's bytes; unsigned wrap-around is part of the method. The remainder picks
    // the hue: a hash of 725 gives 725 % 360 = 5, so hue 5/360.
    uint32_t hash = 2166136261u;
    for (unsigned char c : id)
    {
        hash = (hash ^ c) * 16777619u;
    }
    return HSVToRGB(static_cast<float>(hash % 360u) / 360.0f, 0.6f, 0.95f);
}

namespace
{
/// The icon named exactly `name`, or null.
SpritesManager::SpriteRef Named(const std::string& name)
{
    SpritesManager::SpriteRef sprite =
        SpritesManager::isCreated() ? SpritesManager::Instance()->GetUIIconFor(name) : nullptr;
    // A sprite of another name, or one without a texture, counts as no icon, so the callers'
    // fallbacks take over.
    return sprite && sprite->name == name && sprite->texture ? sprite : nullptr;
}
} // namespace

void Show(ui::Image& image, const std::string& id)
{
    if (SpritesManager::SpriteRef sprite = Named(id))
    {
        SpritesManager::Apply(image, sprite);
        // Clears the tint an earlier ColorFor may have left, which would otherwise colour the
        // sprite.
        image.color = Color::White();
        return;
    }
    image.texture = nullptr;
    image.color = ColorFor(id);
    image.SetEnabled(true);
}

void ShowNamed(ui::Image& image, const std::string& name, const std::string& fallback)
{
    SpritesManager::SpriteRef sprite = Named(name);
    SpritesManager::Apply(image, sprite ? sprite : Named(fallback));
}
} // namespace SkinIcon
