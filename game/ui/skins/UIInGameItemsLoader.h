// The skin grid's list (on "UI_CharacterSelector"): fills ContentParent with one "UI_InGameItem"
// cell per item of the chosen tab's type, in catalogue order, scrolled to the row of the chosen
// character; a tab change or opening the screen gives the old cells back and fills it again.
// Characters only: the Glove tab lists nothing. Closing loads the main scene.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"
#include "game/progress/InGameItem.h"

#include <vector>

namespace engine::ui
{
class ScrollRect;
}
class UIInGameItem;

class UIInGameItemsLoader : public engine::Component, public IInitialize
{
public:
    /// The cells per row of the grid (the scroll position counts rows).
    static constexpr int kColumns = 3;

    /// The type listed (state; Character on enabling).
    InGameItem::ItemType itemsType = InGameItem::ItemType::Character;
    /// Where the cells go, and the scroll view over them (set on the screen).
    engine::Ref<engine::Transform> ContentParent;
    engine::Ref<engine::ui::ScrollRect> scroller;
    /// The cells on screen (state).
    std::vector<engine::Ref<UIInGameItem>> itemsList;

    /// Opening the screen: Reset(), then LoadItems().
    void Initialize() override;
    /// A tab was chosen: lists that type.
    void OnTabSelected(InGameItem::ItemType type);
    /// Scrolls to the top and gives every cell back to the pool.
    void Reset();
    /// Takes one cell per item of itemsType and scrolls to the chosen character's row.
    void LoadItems();
    /// The close button: loads the main scene.
    void CloseMenu();

    /// The vertical scroll position (1 = top) that shows row index ÷ 3 of `total` cells.
    static float ScrollPositionFor(int index, int total);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection m_tab;
    bool m_closing = false;
};
