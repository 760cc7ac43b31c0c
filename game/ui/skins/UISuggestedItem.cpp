/*
 * Fills one icon from an item and fires its callback at most once per Init().
 */
#include "game/ui/skins/UISuggestedItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/skins/SkinIcon.h"

void UISuggestedItem::Init(std::shared_ptr<const InGameItem> item, std::function<void()> callback)
{
    igi = std::move(item);
    equipCallback = std::move(callback);
    if (!igi)
    {
        return;
    }
    if (ItemIDTemp)
    {
        ItemIDTemp->text = igi->_ID;
    }
    if (Icon)
    {
        SkinIcon::Show(*Icon, igi->_ID);
    }
}

void UISuggestedItem::EquipItem()
{
    // Moved to a local first, because the callback closes the menu, which can reset this icon and
    // clear equipCallback while it runs.
    std::function<void()> callback = std::move(equipCallback);
    equipCallback = nullptr;
    if (callback)
    {
        callback();
    }
}

void UISuggestedItem::ResetToDefaults()
{
    igi = nullptr;
    equipCallback = nullptr;
}
