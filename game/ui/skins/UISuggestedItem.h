// One icon of the unlock announcement ("UI_SuggestedItem" pool item): a newly unlocked item's icon
// and id, and a button that runs the announcement's callback once. Holds the item and the callback
// until the pool takes it back.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"
#include "game/progress/InGameItem.h"

#include <functional>
#include <memory>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UISuggestedItem : public engine::Component, public IResetToDefaults
{
public:
    /// The parts of the icon (set on the pool item).
    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> ItemIDTemp;
    /// The item shown and the callback of its button (state).
    std::shared_ptr<const InGameItem> igi;
    std::function<void()> equipCallback;

    /// Shows `item` and keeps `callback` for the button.
    void Init(std::shared_ptr<const InGameItem> item, std::function<void()> callback);
    /// The button: runs the callback once, then forgets it.
    void EquipItem();
    void ResetToDefaults() override;
};
