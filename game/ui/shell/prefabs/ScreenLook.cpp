/*
 * Builds headlines, cards and buttons out of stacked rounded panels. A holder object carries the
 * name and position, and its layers are added from back to front: shadow, base, face. The button
 * builders return the button on the face, so a caller that wants to move or hide the whole widget
 * must go to the face's parent.
 */
#include "game/ui/shell/prefabs/ScreenLook.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/prefabs/PrefabParts.h"

using namespace engine;
using namespace PrefabParts;

namespace ScreenLook
{
ui::Text* Headline(GameObject& parent, const char* name, Vector2 pos, Vector2 size, float fontSize, std::string text,
                   Color color)
{
    ui::Text* t = Label(parent, name, pos, size, fontSize, std::move(text));
    t->color = color;
    t->outlineWidth = 0.3f;
    t->outlineColor = kOutline;
    return t;
}

GameObject* Card(GameObject& parent, const char* name, Vector2 pos, Vector2 size, Color color)
{
    GameObject* holder = Child(parent, name, pos, size);
    // Same size as the face but 10 lower, so a strip of 10 shows beneath the card.
    Panel(*Child(*holder, "Shadow", {0, -10}, size), kShadow, 36, false);
    GameObject* face = Child(*holder, "Face", {0, 0}, size);
    Panel(*face, color, 36, true);
    // Content is added to the holder, after the face, and moves together with the shadow.
    return holder;
}

ui::Button* BigButton(GameObject& parent, const char* name, Vector2 pos, Vector2 size, Color face, Color base,
                      const char* text, std::function<void()> onClick, Color textColor)
{
    // Proportional to height: a button 150 high gets a radius of 45 and a label of size 75.
    const float radius = size.y * 0.3f;
    GameObject* holder = Child(parent, name, pos, size);
    Panel(*Child(*holder, "Shadow", {0, -22}, size), kShadow, radius, false);
    // With the base 12 down and the shadow 22 down, a 12-high edge shows under the face and 10 of
    // shadow under that.
    Panel(*Child(*holder, "Base", {0, -12}, size), base, radius, true);
    GameObject* faceObj = Child(*holder, "Face", {0, 0}, size);
    // Just the face is pressable, so base and shadow stay still while it shrinks.
    ui::Button* button = MakePressable(*faceObj, Panel(*faceObj, face, radius, true), std::move(onClick));
    ui::Text* label = Label(*faceObj, "Label", {0, 3}, size, size.y * 0.5f, text);
    label->color = textColor;
    // White text is outlined in the base colour to stand out from a bright face; any other text
    // colour gets no outline here.
    if (textColor == Color::White())
    {
        label->outlineWidth = 0.3f;
        label->outlineColor = base;
    }
    return button;
}

ui::Button* CloseButton(GameObject& parent, Vector2 pos, std::function<void()> onClick)
{
    GameObject* holder = Child(parent, "CloseButton", pos, {110, 110});
    // A radius of 55 is half of 110, which makes the square a circle.
    Panel(*Child(*holder, "Base", {0, -8}, {110, 110}), kYellowBase, 55, true);
    GameObject* face = Child(*holder, "Face", {0, 0}, {110, 110});
    ui::Button* button = MakePressable(*face, Panel(*face, kYellow, 55, true), std::move(onClick));
    Label(*face, "Label", {0, 2}, {110, 110}, 64, "X")->color = kPanel;
    return button;
}
} // namespace ScreenLook
