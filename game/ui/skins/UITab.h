// A tab of the skin grid (characters or gloves): selecting it raises onTabSelected, on which every
// tab shows itself enabled (its colour, and the click sound) when it is the chosen type and grey
// otherwise. It shows its badge while a newly available item of its type waits to be looked at.
// On enabling the Character tab is the enabled one. Holds no state but its settings.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/progress/InGameItem.h"

namespace engine::ui
{
class Image;
}

class UITab : public engine::Component
{
public:
    /// Raised with the type of the tab just selected.
    static inline engine::Event<InGameItem::ItemType> onTabSelected;

    /// Settings (set on the screen).
    InGameItem::ItemType tabType = InGameItem::ItemType::Character;
    engine::Ref<engine::ui::Image> baseImage;
    engine::Color enabledColor{48.0f / 255.0f, 167.0f / 255.0f, 49.0f / 255.0f, 1.0f};
    engine::Color disabledColor{142.0f / 255.0f, 142.0f / 255.0f, 142.0f / 255.0f, 1.0f};
    engine::Ref<engine::GameObject> NewIndicator;

    /// The tab's button: raises onTabSelected(tabType).
    void Select();
    /// The badge: shown while the catalogue has a New item of this tab's type.
    void CheckForNewItems();
    /// True when the tab shows its enabled look.
    bool IsShownEnabled() const { return m_enabled; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetLook(bool enabled);
    engine::Connection m_tab;
    engine::Connection m_item;
    bool m_enabled = false;
};
