// The skin counter: "unlocked/total" characters, the icon of one character (the chosen one when
// refreshed), a badge while a newly available character waits to be looked at, and a button that
// cycles the icon through the unlocked characters (to the waiting new one first). It never changes
// the chosen character. Refreshes on enabling and after every badge pass of the catalogue.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <cstdint>
#include <string>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UICharacterCycler : public engine::Component
{
public:
    /// The parts of the widget (set on the screen).
    engine::Ref<engine::ui::Text> UnlockCounter;
    engine::Ref<engine::ui::Image> CurrSelectedIcon;
    engine::Ref<engine::GameObject> NewItemIndicator;
    /// The character shown: its catalogue position (−1 when absent) and id (state).
    int32_t currIndex = -1;
    std::string currId;

    /// Shows the chosen character.
    void Refresh();
    /// The counter, the icon of currId and the badge.
    void UpdateUI();
    /// The button: to the waiting new character, else to the next unlocked one, else back to 0.
    void CycleThrough();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection m_checked;
};
