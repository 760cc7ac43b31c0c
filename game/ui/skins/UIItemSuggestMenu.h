// The unlock announcement ("UI_ItemSuggestMenu"): "Unlocked! (N)" over one "UI_SuggestedItem" icon
// per newly unlocked item, scrolled across once; tapping an icon closes it, and its show-me button
// loads the skin scene and opens the skin grid there. No flow of the game opens it. Gives its icons
// back to the pool when it is taken back.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"
#include "game/progress/InGameItem.h"

#include <memory>
#include <vector>

namespace engine::ui
{
class ScrollRect;
class Text;
} // namespace engine::ui
class UISuggestedItem;

class UIItemSuggestMenu : public engine::Component, public IResetToDefaults
{
public:
    /// Seconds the icons take to scroll across once (game time).
    static constexpr float kScrollSeconds = 1.0f;

    /// The parts of the screen (set on the pool item).
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::ui::ScrollRect> scroller;
    /// The icons taken (state).
    std::vector<engine::Ref<UISuggestedItem>> iconsList;

    /// Shows `items`: the header with their number, one icon each, then scrolls from 1 to 0.
    void Init(const std::vector<std::shared_ptr<const InGameItem>>& items);
    /// The show-me button: loads the skin scene, then opens "UI_CharacterSelector" there.
    void ShowMeClick();
    /// Gives the announcement back to the pool (once).
    void CloseMenu();
    /// Gives every icon back and forgets them.
    void ResetToDefaults() override;

private:
    bool m_closing = false;
};
