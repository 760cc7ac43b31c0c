/*
 * Resolves icon names to shared sprites from two sources, the list set on the object and the icons
 * drawn at start-up. Init fills the flag and drawn lists before reporting completion, so lookups
 * made from its callback find them ready. Apply then puts a result, possibly null, on an image.
 */
#include "game/ui/SpritesManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Icons.h"
#include "engine/ui/Image.h"
#include "game/framework/InitProtocol.h"

using namespace engine;

void SpritesManager::Init(std::function<void()> callBack)
{
    ProcessCountryFlagIcons();
    MakeDrawnIcons();
    CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
}

// Appends without clearing, so a flag is held once only as long as this runs once.
void SpritesManager::ProcessCountryFlagIcons()
{
    for (const SpriteRef& s : allSprites)
    {
        if (s && s->name.find("CountryFlags") != std::string::npos)
        {
            countryIcons.push_back(s);
        }
    }
}

void SpritesManager::MakeDrawnIcons()
{
    // Keeps the sprites already made, so a second call draws nothing again.
    if (!drawnIcons.empty())
    {
        return;
    }
    for (const std::string& name : ui::Icons::Names())
    {
        if (SpriteRef sprite = ui::Icons::MakeSprite(name, kDrawnIconPixels))
        {
            drawnIcons.push_back(std::move(sprite));
        }
    }
}

// The set list is searched first, so an icon there replaces a drawn one of the same name. The
// result is still null when neither list has the name and there is no "EmptyIcon".
SpritesManager::SpriteRef SpritesManager::GetUIIconFor(const std::string& name) const
{
    for (const std::vector<SpriteRef>* list : {&allSprites, &drawnIcons})
    {
        for (const SpriteRef& s : *list)
        {
            if (s && s->name == name)
            {
                return s;
            }
        }
    }
    return GetEmptySprite();
}

SpritesManager::SpriteRef SpritesManager::GetEmptySprite() const
{
    for (const SpriteRef& s : allSprites)
    {
        if (s && s->name == "EmptyIcon")
        {
            return s;
        }
    }
    return nullptr;
}

SpritesManager::SpriteRef SpritesManager::GetRandomCountryIcon() const
{
    if (countryIcons.empty())
    {
        Log::Warning("SpritesManager: no country flag icons to pick from");
        return nullptr;
    }
    return countryIcons[static_cast<std::size_t>(Random::Range(0, static_cast<int>(countryIcons.size())))];
}

// A null sprite and a sprite without a texture both disable the image; a later call with a texture
// enables it again, so one image can be reused.
void SpritesManager::Apply(ui::Image& image, const SpriteRef& sprite)
{
    image.texture = sprite ? sprite->texture : nullptr;
    // An icon with no picture (the empty icon, an unknown id) shows nothing rather than a blank box.
    image.SetEnabled(image.texture != nullptr);
}
