// The debug menu ("UI_CheatMenu"), opened from the settings screen: set the high score or the cash
// balance by hand, jump to a level, load the skin catalogue, and open any screen the pool holds by its name (with
// sample content where a screen needs some) so a person can look at it. Entries that do not parse as a whole 32-bit
// decimal number are ignored.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui
{
class InputField;
class Text;
} // namespace engine::ui

class UICheatMenu : public engine::Component, public IInitialize, public IResetToDefaults
{
public:
    /// A text entry no operation reads (kept for the menu's layout).
    engine::Ref<engine::ui::InputField> envIndexField;
    /// Entries whose submit sets the high score, the cash balance, the level.
    engine::Ref<engine::ui::InputField> highscoreField;
    engine::Ref<engine::ui::InputField> currencyField;
    engine::Ref<engine::ui::InputField> levelField;
    /// Where the buttons of the pool's screens are listed (filled when the menu opens).
    engine::Ref<engine::GameObject> ScreenList;
    /// One line saying what the last entry did (may be absent).
    engine::Ref<engine::ui::Text> StatusText;

    /// `text` as a whole decimal 32-bit integer (spaces around and one sign allowed), or nothing.
    static std::optional<std::int32_t> ParseInt32(const std::string& text);
    /// Opens the screen `itemName` from the pool, once, initialised with sample content where it
    /// needs some; null for an unknown name.
    static engine::GameObject* ShowScreen(const std::string& itemName);

    /// Fills the screen list (once) and clears the status line.
    void Initialize() override;
    void ResetToDefaults() override;
    /// The high score and the statistic "STAT_HIGHSCORE" := `val` when it parses.
    void SetHighscore(const std::string& val);
    /// The cash balance := `val` when it parses (the storage keeps it at 0 or more).
    void SetCurrency(const std::string& val);
    /// The saved level := `val` (1 or more) and the main level loads again.
    void JumpToLevel(const std::string& val);
    /// Reads the shipped skin catalogue into the running game (which never loads it), so the skin
    /// screens of the list show its items.
    void LoadSkinCatalogue();
    /// Closes this menu and opens `itemName` (ShowScreen).
    void OpenScreen(const std::string& itemName);
    /// Returns the menu to the pool (once).
    void CloseMenu();

private:
    void Status(const std::string& line);
    void FillScreenList();
    bool m_closing = false;
    bool m_listFilled = false;
};
