// Press feedback of every button on every pooled screen, pressed through the real touch routing: a
// finger held on a button darkens that button's own face (never another picture, a clear one, or a
// face turned white) and shrinks the button (never a full-screen tap area, which would shrink out
// from under the finger); sliding the finger off brings both back and clicks nothing.
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/prefabs/PrefabParts.h"
#include "game/ui/shell/UICheatMenu.h"
#include "tests/game/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using testing_support::GameHarness;

namespace
{
/// The button a touch on `hit` presses: the first one on it or above it within its canvas.
ui::Button* ButtonOf(GameObject* hit)
{
    for (GameObject* go = hit; go != nullptr; go = go->GetParent())
    {
        if (auto* button = go->GetComponent<ui::Button>())
        {
            return button;
        }
        if (go->GetComponent<ui::Canvas>() != nullptr)
        {
            break;
        }
    }
    return nullptr;
}

bool IsWithin(const GameObject& inner, const GameObject& outer)
{
    for (const GameObject* go = &inner; go != nullptr; go = go->GetParent())
    {
        if (go == &outer)
        {
            return true;
        }
    }
    return false;
}

/// The screen pixel at the centre of `widget` as laid out last.
Vector2 CentreOf(GameObject& widget)
{
    auto* rt = widget.GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    return canvas ? rt->GetRect().Center() * canvas->ScaleFactor() : Vector2{0, 0};
}

float Brightness(const Color& c) { return c.r + c.g + c.b; }
} // namespace

TEST(PressFeedback, AHeldPressDarkensAndShrinksTheButtonPressedAndSlidingOffRestoresIt)
{
    GameHarness game;
    ASSERT_TRUE(game.BootToMainLevel());
    int pressed = 0;
    for (const std::string& name : UIScreenOpener::ScreenNames())
    {
        SCOPED_TRACE(name);
        GameObject* screen = UICheatMenu::ShowScreen(name); // with sample content, as the debug menu opens it
        if (screen == nullptr)
        {
            continue;
        }
        if (auto* anim = screen->GetComponent<UIAnimator>())
        {
            ASSERT_TRUE(game.StepUntil([anim] { return anim->IsOpen(); }, 120));
        }
        game.Step(Frames(1.0)); // timed parts of the screen (late buttons, a list's layout) settle
        for (ui::Button* button : screen->GetComponentsInChildren<ui::Button>())
        {
            GameObject& face = button->GetGameObject();
            if (!face.ActiveInHierarchy() || !button->IsInteractable())
            {
                continue;
            }
            SCOPED_TRACE(face.GetName() + " under " + (face.GetParent() ? face.GetParent()->GetName() : ""));
            const Vector2 at = CentreOf(face);
            ASSERT_EQ(ButtonOf(ui::EventSystem::Raycast(at)), button) << "a touch on its centre presses something else";
            Ref<ui::Image> graphic = button->targetGraphic;
            const Color rest = graphic ? graphic->color : Color::White();
            auto* shrink = face.GetComponent<UIButton>();
            Transform& scaled = shrink && shrink->target ? shrink->target->GetTransform() : face.GetTransform();
            const Vector3 restScale = scaled.GetLocalScale();
            int clicks = 0;
            Connection click(button->onClick, [&] { ++clicks; });

            Input::QueuePointerDown(at);
            game.Step(Frames(0.2));
            ++pressed;
            if (graphic)
            {
                EXPECT_TRUE(IsWithin(graphic->GetGameObject(), face)) << "the tint lands on another widget";
                EXPECT_GT(rest.a, 0.1f) << "the tint lands on a clear picture";
                if (face.GetParent() != nullptr && face.GetParent()->GetName() == "Screens")
                {
                    // The debug menu makes these while it is open: they keep their own colour, not
                    // the white a button starts with.
                    EXPECT_NE(rest, Color::White());
                }
                EXPECT_EQ(rest, button->baseColor) << "at rest the face is not its own colour";
                EXPECT_LT(Brightness(graphic->color), Brightness(rest)) << "a press does not darken the face";
                EXPECT_EQ(graphic->color.a, rest.a);
            }
            const Vector2 size = face.GetComponent<ui::RectTransform>()->GetRect().size;
            const Vector2 canvas = face.GetComponent<ui::RectTransform>()->GetCanvas()->Size();
            const bool fullScreen = size.x >= canvas.x * 0.95f && size.y >= canvas.y * 0.95f;
            EXPECT_TRUE(graphic || shrink || fullScreen) << "a press shows nothing";
            if (fullScreen)
            {
                EXPECT_EQ(shrink, nullptr) << "a full-screen tap area shrinks away from the finger";
            }
            else if (shrink)
            {
                EXPECT_NEAR(scaled.GetLocalScale().x, restScale.x * 0.9f, 1e-3f) << "a press does not shrink it";
            }
            Input::QueuePointerMove({-100, -100}); // off the screen: the press is let go of nowhere
            game.Step();
            Input::QueuePointerUp({-100, -100});
            game.Step(Frames(0.2));
            EXPECT_EQ(clicks, 0);
            if (graphic)
            {
                EXPECT_EQ(graphic->color, rest);
            }
            EXPECT_EQ(scaled.GetLocalScale(), restScale);
        }
        if (name != "UI_MainMenu" && UIScreenOpener::FindOpen(name) == screen)
        {
            ObjectPool::Instance()->ReturnItemToPool(screen);
            game.Step(Frames(1.0));
        }
    }
    EXPECT_GT(pressed, 20) << "the screens' buttons were not found";
}
