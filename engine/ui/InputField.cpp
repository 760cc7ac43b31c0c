/*
 * Keeps a filtered line of text and edits it while the field is both selected and interactable.
 * Typing, Backspace and outside callers all go through SetText, which applies the rules, refreshes
 * the display and then raises the change event.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/io/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui
{

namespace
{
/// Where the last character of `text` starts (a broken sequence counts as one character); 0 when empty.
std::size_t LastCharacterStart(std::string_view text)
{
    std::size_t last = 0;
    // Walks forward by whole characters: for "a" followed by a two-byte character the result is 1,
    // so Backspace removes both bytes.
    for (std::size_t i = 0; i < text.size(); i += utf8::DecodeAt(text, i).length)
    {
        last = i;
    }
    return last;
}
} // namespace

bool InputField::IsFocused() const { return EventSystem::Selected() == &GetGameObject() && IsInteractable(); }

void InputField::SetText(std::string_view text)
{
    std::string clean;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const utf8::Decoded c = utf8::DecodeAt(text, i);
        const std::string_view bytes = text.substr(i, c.length);
        i += c.length;
        if (c.valid && (c.codePoint < 0x20 || c.codePoint == 0x7F))
        {
            continue; // no control characters (new lines, tabs, escapes) in a one-line field
        }
        // Checked after control characters are skipped, so they use up no room: with a limit of 3,
        // "ab", a new line and "cd" become "abc".
        if (characterLimit > 0 && characters >= static_cast<std::size_t>(characterLimit))
        {
            break;
        }
        clean.append(bytes); // a broken sequence is kept as it came, as one character
        ++characters;
    }
    // Setting the same text again raises nothing.
    if (clean != m_text)
    {
        m_text = std::move(clean);
        Show();
        onValueChanged.Raise(m_text);
    }
}

void InputField::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable())
    {
        EventSystem::SetSelected(&GetGameObject());
    }
}

void InputField::OnTextInput(std::string_view text)
{
    if (IsFocused())
    {
        SetText(m_text + std::string(text));
    }
}

void InputField::Update()
{
    if (!IsFocused())
    {
        return;
    }
    if (Input::GetKeyDown(Key::Backspace) && !m_text.empty())
    {
        // The view points into m_text, which SetText replaces only after it has finished reading.
        SetText(std::string_view(m_text).substr(0, LastCharacterStart(m_text)));
    }
    if (Input::GetKeyDown(Key::Return))
    {
        // Focus is given up before the event, so an onSubmit handler can select another field and
        // keep it selected.
        EventSystem::SetSelected(nullptr);
        onSubmit.Raise(m_text);
    }
}

void InputField::Show()
{
    if (textComponent)
    {
        textComponent->text = m_text;
    }
    if (placeholder)
    {
        placeholder->SetEnabled(m_text.empty());
    }
}

} // namespace engine::ui
