#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui
{

namespace
{
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t CharacterCount(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
    {
        n += IsContinuation(c) ? 0 : 1;
    }
    return n;
}
} // namespace

bool InputField::IsFocused() const { return EventSystem::Selected() == &GetGameObject() && IsInteractable(); }

void InputField::SetText(std::string_view text)
{
    std::string clean;
    for (unsigned char c : text)
    {
        if (c < 0x20 || c == 0x7F)
        {
            continue; // no control characters (new lines, tabs, escapes) in a one-line field
        }
        if (!IsContinuation(c) && characterLimit > 0 &&
            CharacterCount(clean) >= static_cast<std::size_t>(characterLimit))
        {
            break;
        }
        clean.push_back(static_cast<char>(c));
    }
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
        std::string t = m_text;
        while (!t.empty() && IsContinuation(static_cast<unsigned char>(t.back())))
        {
            t.pop_back();
        }
        if (!t.empty())
        {
            t.pop_back();
        }
        SetText(t);
    }
    if (Input::GetKeyDown(Key::Return))
    {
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
