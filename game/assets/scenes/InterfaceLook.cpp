/*
 * Creates the basic interface pieces (canvas, full-size panel, outlined label, progress bar) with
 * one shared style. Each helper attaches its piece to the given object or parent and returns what
 * the caller goes on to use. Positions are vertical offsets, so callers stack labels and bars by
 * choosing y.
 */
#include "game/assets/scenes/InterfaceLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace
{
// Sets size and offset alone; anchors and pivot keep the RectTransform's defaults, on which the
// centring rests.
ui::RectTransform* Centred(GameObject& go, Vector2 size, float y)
{
    auto* rect = go.AddComponent<ui::RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = {0.0f, y};
    return rect;
}
} // namespace

void InterfaceLook::UseDisplayFont() { Font::UseBoldFile(kDisplayFontFile); }

GameObject* InterfaceLook::AddCanvas(GameObject& root, int sortingOrder)
{
    root.AddComponent<ui::Canvas>()->sortingOrder = sortingOrder;
    return &root;
}

GameObject* InterfaceLook::AddPanel(Transform& parent, const std::string& name, const Color& color)
{
    GameObject* panel = GameObject::Create(name, &parent);
    panel->AddComponent<ui::RectTransform>()->StretchToParent();
    panel->AddComponent<ui::Image>()->color = color;
    return panel;
}

GameObject* InterfaceLook::AddLabel(Transform& parent, const std::string& text, float fontSize, float y,
                                    const Color& color)
{
    GameObject* label = GameObject::Create("Label", &parent);
    // The box grows with the font to leave room for the outline and descenders: size 72 gives a
    // height of 115.2.
    Centred(*label, {1000.0f, fontSize * 1.6f}, y);
    auto* t = label->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->outlineWidth = 0.25f;
    t->outlineColor = Color(0.05f, 0.15f, 0.35f, 1.0f);
    return label;
}

// The bar object holds both the track image and the slider. The slider's value is left untouched,
// so the caller sets the progress through the returned pointer.
ui::Slider* InterfaceLook::AddProgressBar(Transform& parent, float y)
{
    GameObject* bar = GameObject::Create("LoadingBar", &parent);
    Centred(*bar, {760.0f, 44.0f}, y);
    auto* back = bar->AddComponent<ui::Image>();
    back->color = Color(0.05f, 0.18f, 0.42f, 0.55f);
    // Half of the 44 height, which makes the ends full half circles.
    back->cornerRadius = 22.0f;
    auto* slider = bar->AddComponent<ui::Slider>();

    GameObject* fill = GameObject::Create("Fill", &bar->GetTransform());
    auto* fillRect = fill->AddComponent<ui::RectTransform>();
    fillRect->StretchToParent();
    auto* image = fill->AddComponent<ui::Image>();
    image->color = Color(1.0f, 0.80f, 0.10f, 1.0f);
    // Matches the track's radius, so the fill does not poke out at the rounded ends.
    image->cornerRadius = 22.0f;
    // Ties the slider to the fill; without it a change of value would have no rectangle to resize.
    slider->fillRect = fillRect;
    return slider;
}
