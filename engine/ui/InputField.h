// A one-line text entry: a click focuses it (it becomes the EventSystem's selected widget);
// typed text arrives through the EventSystem, Backspace removes the last character, Return
// submits (onSubmit, then it loses focus). Control characters are dropped and characterLimit
// (0 = none, counted in characters, not bytes) is enforced. Shows its text in textComponent.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine::ui
{

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler
{
public:
    /// Where the text is shown (may be null).
    Ref<Text> textComponent;
    /// Shown while the text is empty (may be null).
    Ref<Text> placeholder;
    /// Maximum characters; 0 for no limit.
    int characterLimit = 0;
    /// Raised with the text after each change.
    Event<const std::string&> onValueChanged;
    /// Raised with the text when Return is pressed while focused.
    Event<const std::string&> onSubmit;

    const std::string& GetText() const { return m_text; }
    /// Replaces the text (control characters dropped, limit applied); raises onValueChanged on change.
    void SetText(std::string_view text);
    /// True while it takes typed text.
    bool IsFocused() const;

    void Update() override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnTextInput(std::string_view text) override;

private:
    void Show();
    std::string m_text;
};

} // namespace engine::ui
