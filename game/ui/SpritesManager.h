// The lookup of interface icons by name: the icon list set on the manager's object, the country
// flags picked out of it at start-up, the icons drawn in code (engine::ui::Icons, made at start-up)
// and the empty icon. Pop-ups and item screens ask it; it takes part in the ordered start-up.
#pragma once

#include "engine/ui/Sprite.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui
{
class Image;
}

class SpritesManager : public QAV_Singleton<SpritesManager>, public IInitCallBack
{
public:
    using SpriteRef = std::shared_ptr<engine::ui::Sprite>;

    /// Every icon, in list order (set on the scene object).
    std::vector<SpriteRef> allSprites;
    /// The icons whose name contains "CountryFlags" (built at start-up).
    std::vector<SpriteRef> countryIcons;
    /// The icons drawn in code ("Cash", "Gem", ...), made at start-up at kDrawnIconPixels.
    std::vector<SpriteRef> drawnIcons;
    static constexpr int kDrawnIconPixels = 128;

    /// Builds countryIcons and drawnIcons, reports its start-up done, then calls `callBack`.
    void Init(std::function<void()> callBack) override;
    /// The first icon named exactly `name` (case-sensitive) in the list, else the drawn icon of
    /// that name, else the empty icon.
    SpriteRef GetUIIconFor(const std::string& name) const;
    /// The icon named "EmptyIcon", or none.
    SpriteRef GetEmptySprite() const;
    /// A uniformly random country flag; none (with a warning) when there are no flags.
    SpriteRef GetRandomCountryIcon() const;
    /// Shows `sprite` in `image` (its texture; none shows the image's plain colour).
    static void Apply(engine::ui::Image& image, const SpriteRef& sprite);

private:
    void ProcessCountryFlagIcons();
    void MakeDrawnIcons();
};
