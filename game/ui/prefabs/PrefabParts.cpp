/*
 * Assembles interface objects in layers: a child gets its rectangle first, then a picture or text,
 * then button behaviour. The composite builders call the simpler ones, so a labelled button is a
 * child, a panel, a press handler and a label. Nothing is kept between calls, and the returned
 * pointers let the caller adjust the result. A pop-up is built root first, then its animator, then
 * the frame, which hands its background and container to that animator.
 */
#include "game/ui/prefabs/PrefabParts.h"

#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameTags.h"
#include "game/framework/PoolItem.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIPlayClickSound.h"

using namespace engine;

namespace PrefabParts
{
void MakeRoot(GameObject& root, int sortingOrder, int minCount)
{
    root.SetTag(Tags::GetTagFor(GameTags::UI));
    root.AddComponent<PoolItem>()->minCount = minCount;
    root.AddComponent<ui::Canvas>()->sortingOrder = sortingOrder;
    root.AddComponent<ui::CanvasGroup>();
}

// Adds the rectangle itself, so callers can fetch the child's RectTransform without a null check,
// as ScreenFrame does.
GameObject* Child(GameObject& parent, const char* name, Vector2 pos, Vector2 size)
{
    auto* go = GameObject::Create(name, &parent.GetTransform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

ui::Image* Panel(GameObject& go, Color color, float radius, bool blocks)
{
    auto* image = go.AddComponent<ui::Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = blocks;
    return image;
}

ui::Text* Label(GameObject& parent, const char* name, Vector2 pos, Vector2 size, float fontSize, std::string text)
{
    auto* go = Child(parent, name, pos, size);
    auto* t = go->AddComponent<ui::Text>();
    t->fontSize = fontSize;
    t->text = std::move(text);
    return t;
}

ui::Image* IconImage(GameObject& parent, const char* name, Vector2 pos, float size, Color tint)
{
    auto* go = Child(parent, name, pos, {size, size});
    auto* image = Panel(*go, tint, 0, false);
    // Drawn at the icon's own size (at least 96 pixels), so it stays crisp however large it is.
    int pixels = 96;
    // Doubles from 96 until the icon fits: size 84 stays at 96 and 100 gives 192. The second test
    // sees the value before doubling, so 400 goes 96, 192, 384, 768, and 768 is the largest
    // result.
    while (pixels < size && pixels < 512)
    {
        pixels *= 2;
    }
    // The child's name is also the key of the icon, so renaming the object changes which picture
    // is looked up.
    image->texture = ui::Icons::MakeTexture(name, pixels);
    if (!image->texture)
    {
        image->SetEnabled(false); // a missing icon shows nothing rather than a plain white box
    }
    return image;
}

ui::Button* MakePressable(GameObject& go, ui::Image* image, std::function<void()> onClick)
{
    image->raycastTarget = true;
    auto* button = go.AddComponent<ui::Button>();
    // A button made on a live screen wakes before it has a target: take the face's colour here,
    // or the first tint would paint the face white.
    TintOnPress(*button, image);
    button->onClick.Subscribe(std::move(onClick));
    go.AddComponent<UIButton>();
    go.AddComponent<UIPlayClickSound>();
    return button;
}

// Takes the colour at the moment of the call, so the graphic must be coloured first; without a
// graphic the base is white.
void TintOnPress(ui::Button& button, ui::Image* graphic)
{
    button.targetGraphic = graphic;
    button.baseColor = graphic ? graphic->color : Color::White();
}

ui::Button* MakeTapArea(GameObject& go, ui::Image* image, std::function<void()> onClick)
{
    image->raycastTarget = true;
    auto* button = go.AddComponent<ui::Button>();
    button->onClick.Subscribe(std::move(onClick));
    go.AddComponent<UIPlayClickSound>();
    return button;
}

ui::Button* MakeButton(GameObject& parent, const char* name, const char* label, Vector2 pos,
                       std::function<void()> onClick)
{
    auto* go = Child(parent, name, pos, {320, 120});
    // The panel gets its colour while the arguments are evaluated, before MakePressable copies it
    // as the button's base colour.
    auto* button = MakePressable(*go, Panel(*go, kAccent, 40, true), std::move(onClick));
    Label(*go, "Label", {0, 0}, {320, 120}, 52, label)->color = kPanel;
    return button;
}

UIAnimator& PopAnimator(GameObject& root)
{
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    anim->animSpeed = 0.35f;
    return *anim;
}

GameObject& ScreenFrame(GameObject& root, UIAnimator& animator, Vector2 containerSize)
{
    auto* bg = Child(root, "FocusBG", {0, 0}, {0, 0});
    // Stretching replaces the zero size given above, so the dimmed layer covers the root.
    bg->GetComponent<ui::RectTransform>()->StretchToParent();
    animator.focusBG = Panel(*bg, kDim, 0, true);
    auto* box = Child(root, "Container", {0, 0}, containerSize);
    Panel(*box, kPanel, 48, true);
    animator.MainUIContainer = box->GetComponent<ui::RectTransform>();
    return *box;
}
} // namespace PrefabParts
