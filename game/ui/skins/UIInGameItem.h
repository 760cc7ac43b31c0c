// One cell of the skin grid ("UI_InGameItem" pool item): an item's icon, its gem price or its
// requirement with a progress bar, the owned mark, the chosen-cell frame, the new badge and the
// bonus. Selecting an owned character chooses it; selecting a locked one only shows it
// (temporary). Buying takes the price in gems and unlocks a character, or shows "NOT ENOUGH GEMS!"
// and changes nothing. It reads the catalogue, the save data and the statistics; it owns no state
// beyond the item it shows.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"
#include "game/progress/InGameItem.h"

#include <memory>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UIInGameItem : public engine::Component, public IResetToDefaults
{
public:
    /// Raised when a cell is selected: its item, and whether the selection is only a look
    /// (temporary: the item is locked and nothing was chosen).
    static inline engine::Event<const InGameItem&, bool> onItemSelected;

    /// The parts of the cell (set on the pool item).
    engine::Ref<engine::ui::Image> ItemImage;
    engine::Ref<engine::ui::Text> GemsCostText;
    engine::Ref<engine::GameObject> GemsCostObj;
    engine::Ref<engine::ui::Text> WordsCostText;
    engine::Ref<engine::GameObject> WordsCostObj;
    engine::Ref<engine::ui::Image> WordCostFiller;
    engine::Ref<engine::GameObject> UnlockedObj;
    engine::Ref<engine::ui::Image> UnlockedTickMark;
    engine::Ref<engine::ui::Image> Selector;
    engine::Ref<engine::GameObject> NewItemIndicator;
    engine::Ref<engine::GameObject> SpecialAttrObj;
    engine::Ref<engine::ui::Image> SpecialAttrIcon;
    engine::Ref<engine::ui::Text> SpecialAttrText;
    /// The item's name under its icon (may be absent).
    engine::Ref<engine::ui::Text> NameText;
    /// The item shown (null until Init).
    std::shared_ptr<const InGameItem> item;

    /// Shows `newItem`: prices and fill, the new badge, the bonus and the icon.
    void Init(std::shared_ptr<const InGameItem> newItem);
    /// The chosen-cell frame and tick colour, the price or requirement with its fill (unlocking a
    /// requirement item that has reached it), the owned mark. Nothing without an item.
    void Refresh();
    /// The badge shown when the item's state is New.
    void CheckForNewItem();
    /// The bonus group: shown when the bonus is not 0, with its icon and "+N%"; a bonus of another
    /// kind than characters at start or rocket capacity has neither, and its group stays hidden.
    void SetSpecialAttr();
    /// The cell's button: marks a New item Checked, chooses an owned character, raises
    /// onItemSelected, plays "UIClick".
    void Select();
    /// The buy button: without enough gems only "NOT ENOUGH GEMS!"; else unlocks the character, takes
    /// the price in gems, and selects. An owned item is only selected; anything but a gem-priced
    /// character (a glove has no stored unlock) is refused with a warning and costs nothing.
    void Buy();
    /// True when the catalogue counts the item unlocked.
    bool IsUnlocked() const;

    void OnEnable() override;
    void OnDisable() override;
    /// Forgets the item (the pool takes the cell back).
    void ResetToDefaults() override;

private:
    void HandleItemSelected(const InGameItem& selected, bool temporary);
    engine::Connection m_selected;
};
