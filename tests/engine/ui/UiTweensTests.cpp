// The interface tweens: the "from" forms set their start at once and end on their target, the plain
// forms start from the value found when they start, an axis tween leaves the other axis alone, and
// a tween whose widget is gone does nothing.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/EngineHarness.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
class UiTweensTest : public ::testing::Test
{
public:
    testing_support::EngineHarness game;
    UiTweensTest()
    {
        GameObject* go = GameObject::Create("Widget");
        rect = go->AddComponent<ui::RectTransform>();
        group = go->AddComponent<ui::CanvasGroup>();
        image = go->AddComponent<ui::Image>();
    }
    ui::RectTransform* rect = nullptr;
    ui::CanvasGroup* group = nullptr;
    ui::Image* image = nullptr;
};

struct FromCase
{
    const char* what;
    std::function<Tween(UiTweensTest&)> start; ///< from 0 (or the origin) to 1 over 1 s
    std::function<float(UiTweensTest&)> read;
};
} // namespace

TEST_F(UiTweensTest, FromFormsSetTheirStartAtOnceAndEndOnTheirTarget)
{
    const FromCase cases[] = {
        {"anchored position",
         [](UiTweensTest& t) {
             return ui::TweenAnchoredPosition(t.rect, {0, 0}, {1, 1}, 1.0f);
         },
         [](UiTweensTest& t) { return t.rect->anchoredPosition.y; }},
        {"anchored axis", [](UiTweensTest& t) { return ui::TweenAnchoredAxis(t.rect, 1, 0.0f, 1.0f, 1.0f); },
         [](UiTweensTest& t) { return t.rect->anchoredPosition.y; }},
        {"group alpha", [](UiTweensTest& t) { return ui::TweenGroupAlpha(t.group, 0.0f, 1.0f, 1.0f); },
         [](UiTweensTest& t) { return t.group->GetAlpha(); }},
        {"image colour",
         [](UiTweensTest& t) { return ui::TweenImageColor(t.image, Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1.0f); },
         [](UiTweensTest& t) { return t.image->color.g; }},
        {"image alpha", [](UiTweensTest& t) { return ui::TweenImageAlpha(t.image, 0.0f, 1.0f, 1.0f); },
         [](UiTweensTest& t) { return t.image->color.a; }},
    };
    for (const FromCase& c : cases)
    {
        rect->anchoredPosition = {0.5f, 0.5f};
        group->SetAlpha(0.5f);
        image->color = Color(0.5f, 0.5f, 0.5f, 0.5f);
        Tween tween = c.start(*this).SetDelay(0.5f);
        EXPECT_EQ(c.read(*this), 0.0f) << c.what << ": set at once, before the delay";
        game.Step(30 + 30); // the delay, then half the tween
        EXPECT_NEAR(c.read(*this), 0.5f, 0.02f) << c.what;
        game.Step(31);
        EXPECT_EQ(c.read(*this), 1.0f) << c.what;
        EXPECT_FALSE(tween.IsActive()) << c.what;
    }
}

TEST_F(UiTweensTest, PlainFormsStartFromTheValueFoundWhenTheyStart)
{
    rect->anchoredPosition = {10, 20};
    ui::TweenAnchoredAxis(rect, 0, 30.0f, 1.0f).SetDelay(0.5f);
    ui::TweenGroupAlpha(group, 1.0f, 1.0f).SetDelay(0.5f);
    group->SetAlpha(0.0f);
    rect->anchoredPosition.x = 20; // moved before the tween starts
    game.Step(30 + 30);
    EXPECT_NEAR(rect->anchoredPosition.x, 25.0f, 0.4f);
    EXPECT_EQ(rect->anchoredPosition.y, 20.0f) << "the other axis is left alone";
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.02f);
}

TEST_F(UiTweensTest, ATweenWhoseWidgetIsGoneDoesNothing)
{
    Tween move = ui::TweenAnchoredPosition(rect, {0, 0}, {5, 5}, 1.0f);
    Tween fade = ui::TweenImageAlpha(image, 0.0f, 1.0f, 1.0f);
    Object::Destroy(&rect->GetGameObject());
    game.Step(70);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // A tween made for a widget already gone runs its time and touches nothing.
    Tween late = ui::TweenGroupAlpha(Ref<ui::CanvasGroup>(), 0.0f, 1.0f, 0.1f);
    game.Step(10);
    EXPECT_FALSE(late.IsActive());
}
