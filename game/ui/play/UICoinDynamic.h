// One flying cash icon ("UI_CashDynamic"): moves from where it is placed to a target point of the
// screen it is a child of, raises EventOnUICoinAnim on arrival and goes back to the pool. Spawn
// places one from the pool, showing cash or the picture it is given; the screens' bursts are made
// of these.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine
{
class Texture;
}
namespace engine::ui
{
class Image;
class RectTransform;
} // namespace engine::ui

class UICoinDynamic : public engine::Component
{
public:
    /// Raised when an icon reaches its target.
    static inline engine::Event<> EventOnUICoinAnim;
    /// Flight time range, seconds (drawn uniformly).
    static constexpr float kMinFlightSeconds = 0.4f;
    static constexpr float kMaxFlightSeconds = 0.55f;

    /// Its own rectangle.
    engine::Ref<engine::ui::RectTransform> rt;
    /// Its picture, and the cash icon it was built with (shown unless Spawn is given another).
    engine::Ref<engine::ui::Image> image;
    std::shared_ptr<engine::Texture> cashIcon;

    /// Flies to (x, y) (parent's canvas units) with ease-in-sine, then raises the event and returns.
    void AnimTo(float x, float y);

    /// Takes an icon from the pool into `parent` at `position`, scaled `scale`, showing `picture`
    /// (cash when null), and flies it to `target`; null when the pool has none.
    static UICoinDynamic* Spawn(engine::GameObject& parent, engine::Vector2 position, float scale,
                                engine::Vector2 target, std::shared_ptr<engine::Texture> picture = nullptr);

    /// Where `widget` sits on the screen `root` (canvas units from its centre), for screens whose
    /// rectangles are all anchored at their parents' centres.
    static engine::Vector2 PointOn(const engine::GameObject& root, const engine::GameObject& widget);

    void Awake() override;

private:
    void Arrived();
};
