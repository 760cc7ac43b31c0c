// Widgets that take touches: toggle, slider drag, scroll view (drag, cancelled press, normalised
// position, inertia), grid layout and the text field.
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SliderDragHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/WidgetScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;
using namespace widget_test;
using testing_support::EngineHarness;

namespace
{
class WidgetTest : public ::testing::Test
{
protected:
    EngineHarness game;
    GameObject* canvas = MakeCanvas();
};
} // namespace

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsMark)
{
    Toggle* t = nullptr;
    GameObject* mark = nullptr;
    MakeBox(canvas, {0, 0}, {100, 100},
            [&](GameObject& go)
            {
                mark = MakeBox(&go, {0, 0}, {50, 50});
                t = go.AddComponent<Toggle>();
                t->graphic = mark->GetComponent<Image>();
            });
    std::vector<bool> seen;
    t->onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
    EXPECT_FLOAT_EQ(mark->GetComponent<Image>()->color.a, 0.0f);
    Tap(game, {0, 0});
    // The mark's Image covers the centre and is shown by now, so a tap there still has to count
    // for the Toggle on its parent.
    Tap(game, {0, 0});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // Two taps left it off, so this is a real change: passing false keeps onValueChanged quiet
    // while the mark is still updated.
    t->SetIsOn(true, false);
    EXPECT_EQ(seen.size(), 2u) << "a silent set";
    EXPECT_FLOAT_EQ(mark->GetComponent<Image>()->color.a, 1.0f);
}

TEST_F(WidgetTest, SliderFollowsThePointerAcrossItsRectangle)
{
    Slider* s = nullptr;
    MakeBox(canvas, {0, 0}, {400, 40},
            [&](GameObject& go)
            {
                s = go.AddComponent<Slider>();
                s->SetMaxValue(10.0f);
                go.AddComponent<SliderDragHandler>();
            });
    // The press alone sets the value: −100 is 100 units from the left edge at −200, a quarter of
    // the 400 width, so 2.5 out of 10.
    Input::QueuePointerDown(Screen({-100, 0}));
    game.Step();
    EXPECT_NEAR(s->GetValue(), 2.5f, 1e-4f);
    // The pointer ends 300 units past the right edge at 200, so this covers both a drag that
    // leaves the rectangle and the clamp.
    Drag(game, {-100, 0}, {500, 0}, 5);
    EXPECT_FLOAT_EQ(s->GetValue(), 10.0f) << "clamped at the end";
}

TEST_F(WidgetTest, ScrollViewDragsCancelsTheButtonPressAndGlides)
{
    // A 400×400 viewport with 1000-tall content whose top starts at the viewport's top.
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    int clicks = 0;
    MakeBox(canvas, {0, 0}, {400, 400},
            [&](GameObject& view)
            {
                content = MakeBox(&view, {0, 0}, {400, 1000},
                                  [](GameObject& c)
                                  {
                                      auto* rt = c.GetComponent<RectTransform>();
                                      // With anchor and pivot both at top centre,
                                      // anchoredPosition.y is 0 when the top shows and grows to
                                      // 1000 − 400 = 600 at the bottom; the expectations below
                                      // rely on that range.
                                      rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
                                      rt->pivot = {0.5f, 1.0f};
                                  });
                MakeBox(content, {0, 0}, {300, 100},
                        [&](GameObject& b) { b.AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; }); });
                scroll = view.AddComponent<ScrollRect>();
                scroll->content = content->GetComponent<RectTransform>();
            });
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f) << "top shown";

    Drag(game, {0, -100}, {0, 100}, 4); // flick up: the content follows the finger
    EXPECT_EQ(clicks, 0) << "the drag took the touch from the button";
    float afterDrag = content->GetComponent<RectTransform>()->anchoredPosition.y;
    EXPECT_GT(afterDrag, 150.0f);
    EXPECT_GT(glm::length(scroll->Velocity()), 0.0f);
    game.Step(10);
    EXPECT_GT(content->GetComponent<RectTransform>()->anchoredPosition.y, afterDrag) << "inertia";
    game.Step(300);
    // Exact equality: the glide has to stop outright within these 300 frames, not just fade
    // towards zero.
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
    EXPECT_LE(content->GetComponent<RectTransform>()->anchoredPosition.y, 600.0f + 1e-3f) << "never past the end";

    // The normalised position n runs against y: y = (1 − n) × 600, so 0 gives 600 and 0.5 gives
    // 300.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 600.0f, 1e-3f) << "bottom shown";
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 300.0f, 1e-3f);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.5f, 1e-5f);
    // Starting from y = 300, a drag of −2000 would end at −1700; the clamp holds it at 0, which
    // reads as 1.
    Drag(game, {0, 0}, {0, -2000}, 4);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-5f) << "clamped at the top";
}

TEST_F(WidgetTest, GridPlacesActiveChildrenRowByRow)
{
    GameObject* grid = MakeBox(canvas, {0, 0}, {350, 100},
                               [](GameObject& go)
                               {
                                   auto* g = go.AddComponent<GridLayout>();
                                   g->cellSize = {100, 50};
                                   g->spacing = {10, 5};
                                   g->padding = {10, 0, 20, 0};
                                   g->fitHeightToContent = true;
                               });
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i)
    {
        cells.push_back(MakeBox(grid, {0, 0}, {1, 1}));
    }
    // An inactive child gives up its slot, so the rows become 0, 2, 3 and 4, 5, 6.
    cells[1]->SetActive(false);
    auto* g = grid->GetComponent<GridLayout>();
    EXPECT_EQ(g->ColumnCount(), 3) << "(350 − 10 + 10) ÷ 110";
    EXPECT_EQ(g->LayoutNow(), 6);
    // Positions are those of cell centres from the grid's top left: 10 + 50 = 60 across and 20 +
    // 25 = 45 down. The next column adds 100 + 10 and the next row 50 + 5, hence 170 and −100.
    EXPECT_EQ(cells[0]->GetComponent<RectTransform>()->anchoredPosition, Vector2(60, -45));
    EXPECT_EQ(cells[2]->GetComponent<RectTransform>()->anchoredPosition, Vector2(170, -45));
    EXPECT_EQ(cells[4]->GetComponent<RectTransform>()->anchoredPosition, Vector2(60, -100));
    EXPECT_EQ(cells[4]->GetComponent<RectTransform>()->sizeDelta, Vector2(100, 50));
    EXPECT_FLOAT_EQ(grid->GetComponent<RectTransform>()->sizeDelta.y, 20 + 2 * 50 + 5);
}

TEST_F(WidgetTest, TextFieldTakesTypedTextWithinItsLimitAndSubmits)
{
    InputField* field = nullptr;
    MakeBox(canvas, {0, 0}, {400, 80},
            [&](GameObject& go)
            {
                auto* label = MakeBox(&go, {0, 0}, {400, 80}, [](GameObject& l) { l.AddComponent<Text>(); });
                // The label covers the whole field; with its Image out of hit testing the tap
                // lands on the field's own Image.
                label->GetComponent<Image>()->raycastTarget = false;
                field = go.AddComponent<InputField>();
                field->textComponent = label->GetComponent<Text>();
                field->characterLimit = 5;
            });
    std::vector<std::string> submitted;
    field->onSubmit.Subscribe([&](const std::string& s) { submitted.push_back(s); });
    // Text typed with no field focused is dropped, not saved up: it must not turn up after the tap
    // below gives focus.
    EventSystem::QueueTextInput("ignored");
    game.Step();
    EXPECT_EQ(field->GetText(), "") << "not focused";
    Tap(game, {0, 0});
    EXPECT_TRUE(field->IsFocused());
    // The literal is split because a hex escape takes in every hex digit that follows, and `c` is
    // one: unsplit, the escape would swallow it.
    EventSystem::QueueTextInput("a\nb\x1b"
                                "cé");
    game.Step();
    EXPECT_EQ(field->GetText(), "abcé") << "control characters dropped";
    // The limit counts characters, not bytes: abcé is four characters in five UTF-8 bytes, so x
    // still fits and yz is cut.
    EventSystem::QueueTextInput("xyz");
    game.Step();
    EXPECT_EQ(field->GetText(), "abcéx") << "five characters";
    Input::QueueKeyDown(Key::Backspace);
    game.Step();
    // The release is queued before the second press so that it counts as a new one; the two
    // presses take off x and then the whole of é.
    Input::QueueKeyUp(Key::Backspace);
    Input::QueueKeyDown(Key::Backspace);
    game.Step();
    EXPECT_EQ(field->GetText(), "abc") << "removes whole characters";
    EXPECT_EQ(field->textComponent->text, "abc");
    Input::QueueKeyDown(Key::Return);
    game.Step();
    EXPECT_EQ(submitted, (std::vector<std::string>{"abc"}));
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(WidgetTest, TextFieldCountsAndErasesWholeCharactersOfEveryLength)
{
    InputField* field = nullptr;
    MakeBox(canvas, {0, 0}, {400, 80},
            [&](GameObject& go)
            {
                field = go.AddComponent<InputField>();
                field->characterLimit = 4;
            });
    // A four-byte character, a stray continuation byte and a cut-off lead each count as one.
    field->SetText("\xF0\x9F\x9A\x80"
                   "a\x80\xE2\x82"
                   "bc");
    // The six units are the four-byte character, a, the stray byte, the cut-off pair, b and c; a
    // limit of 4 drops the last two, so SetText applies the limit too.
    EXPECT_EQ(field->GetText(), "\xF0\x9F\x9A\x80"
                                "a\x80\xE2\x82");
    Tap(game, {0, 0});
    // What is left after each press: the cut-off pair goes as one unit, then the stray byte, then
    // a, and last all four bytes of the first character.
    for (const char* want : {"\xF0\x9F\x9A\x80"
                             "a\x80",
                             "\xF0\x9F\x9A\x80"
                             "a",
                             "\xF0\x9F\x9A\x80", ""})
    {
        Input::QueueKeyDown(Key::Backspace);
        game.Step();
        Input::QueueKeyUp(Key::Backspace);
        game.Step();
        EXPECT_EQ(field->GetText(), want);
    }
}
