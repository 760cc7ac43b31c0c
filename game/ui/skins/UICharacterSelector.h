// The skin browser ("UI_SkinBrowser"): steps through the catalogue's characters with previous and
// next buttons (hidden at the ends; the list does not wrap), shows the shown character's icon and
// name, and its gem price with an unlock button while it is locked; an unlocked one becomes the
// chosen character as soon as it is shown. Unlocking without enough gems shows "NOT ENOUGH GEMS!"
// and changes nothing. Closing gives the browser back and opens the main menu.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <string>
#include <vector>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UICharacterSelector : public engine::Component, public IInitialize, public IResetToDefaults
{
public:
    /// The parts of the screen (set on the pool item).
    engine::Ref<engine::GameObject> UINextButton;
    engine::Ref<engine::GameObject> UIPrevButton;
    engine::Ref<engine::GameObject> CostObj;
    engine::Ref<engine::ui::Text> CostText;
    /// The shown character's picture and name (may be absent).
    engine::Ref<engine::ui::Image> PreviewImage;
    engine::Ref<engine::ui::Text> NameText;
    /// The catalogue's character ids, and the id shown (state).
    std::vector<std::string> charactersList;
    std::string currCharacter;

    /// Reads the character list and the chosen character, then the buttons and the details.
    void Initialize() override;
    /// The next / previous character of the list; nothing at the end / the start.
    void LoadNextCharacter();
    void LoadPrevCharacter();
    /// Pays the shown character's price in gems, unlocks and chooses it; without enough gems only
    /// "NOT ENOUGH GEMS!".
    void UnlockCharacter();
    /// Shows the chosen character again, gives the browser back, then opens "UI_MainMenu".
    void CloseMenu();
    /// Previous hidden on the first id, next hidden on the last; both hidden with no ids.
    void ProcessNextPrevButtons();
    /// An unlocked character is chosen (no price shown); a locked one shows its price.
    void ProcessDetails();

    void ResetToDefaults() override;

private:
    void Step(int delta);
    bool m_closing = false;
};
