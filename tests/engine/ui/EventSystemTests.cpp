// Touch routing: a touch on a widget never reaches the game and one beside it does; the topmost
// widget wins (sorting order, then later siblings); interactable, blocks-raycasts and group alpha;
// press, release outside, enter and exit.
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GroupState.h"
#include "tests/engine/ui/WidgetScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;
using namespace widget_test;
using testing_support::EngineHarness;

namespace
{
/// Stands for the game's own touch reader (the path drawing): counts the touches it is given.
struct GameTouchProbe : Component
{
    int downs = 0;
    void Update() override
    {
        // The count is right only if the press has been routed before this Update runs in the same
        // frame; otherwise the flag would still describe the state before the press.
        if (Input::GetPointerDown() && !EventSystem::IsTouchConsumed())
        {
            ++downs;
        }
    }
};

struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerEnterHandler, IPointerExitHandler
{
    std::vector<std::string> log;
    void OnPointerDown(const PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { log.push_back("up"); }
    void OnPointerEnter(const PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { log.push_back("exit"); }
};

class EventSystemTest : public ::testing::Test
{
protected:
    EngineHarness game;
    GameObject* canvas = MakeCanvas();
    GameTouchProbe* probe = GameObject::Create("Player")->AddComponent<GameTouchProbe>();

    // The box is 200×100 and centred on `at`, so it covers 100 units to each side and 50 up and
    // down. Each button adds to the caller's own counter, which is held by address and has to
    // outlive the taps.
    Button* MakeButton(GameObject* parent, Vector2 at, int* clicks)
    {
        Button* b = nullptr;
        MakeBox(parent, at, {200, 100},
                [&](GameObject& go)
                {
                    // MakeBox has already added the Image and runs this callback before it
                    // returns, so the graphic can be found here and `b` is set by the time onClick
                    // is subscribed.
                    b = go.AddComponent<Button>();
                    b->targetGraphic = go.GetComponent<Image>();
                });
        b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
};
} // namespace

TEST_F(EventSystemTest, TapOnButtonIsTheButtonsAndTapBesideItIsTheGames)
{
    int clicks = 0;
    MakeButton(canvas, {0, 0}, &clicks);
    Tap(game, {10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 0) << "a touch on a widget never reaches the game";
    Tap(game, {300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_FALSE(EventSystem::IsTouchConsumed());
}

TEST_F(EventSystemTest, TopmostWidgetTakesTheTouch)
{
    int under = 0, over = 0, high = 0;
    MakeButton(canvas, {0, 0}, &under);
    MakeButton(canvas, {50, 0}, &over); // later sibling: drawn on top
    // x = 20 lies in both boxes, −100 to 100 and −50 to 150, so sibling order alone settles who
    // gets the click.
    Tap(game, {20, 0});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    GameObject* top = MakeCanvas(5);
    MakeButton(top, {20, 0}, &high);
    Tap(game, {20, 0});
    EXPECT_EQ(high, 1) << "a canvas with a higher sorting order is on top";
    EXPECT_EQ(over, 1);
    // 10 now beats the second canvas's 5, so the same point goes back to the `over` button: a
    // change of order counts after the canvases are built.
    canvas->GetComponent<Canvas>()->sortingOrder = 10;
    Tap(game, {20, 0});
    EXPECT_EQ(over, 2);
    EXPECT_EQ(high, 1);
}

TEST_F(EventSystemTest, NonInteractableStillTakesTheTouchButDoesNotClick)
{
    int clicks = 0;
    GameObject* panel = MakeBox(canvas, {0, 0}, {600, 600}, [](GameObject& go) { go.AddComponent<CanvasGroup>(); });
    Button* b = MakeButton(panel, {0, 0}, &clicks);
    panel->GetComponent<CanvasGroup>()->interactable = false;
    // The group above the button switches it off, yet the touch is still taken; zero on both
    // counters shows it was neither a click nor handed to the game.
    Tap(game, {0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->downs, 0);
    game.Step();
    EXPECT_EQ(b->targetGraphic->color, b->disabledColor) << "disabled tint";

    panel->GetComponent<CanvasGroup>()->interactable = true;
    // With the group enabled again, the button's own flag has to stop the click by itself; either
    // of the two being false is enough.
    b->interactable = false;
    Tap(game, {0, 0});
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    Tap(game, {0, 0});
    EXPECT_EQ(clicks, 1);
    game.Step();
    EXPECT_EQ(b->targetGraphic->color, Color::White());
}

TEST_F(EventSystemTest, GroupThatDoesNotBlockLetsTouchesThrough)
{
    int back = 0, front = 0;
    MakeButton(canvas, {0, 0}, &back);
    GameObject* overlay = MakeBox(canvas, {0, 0}, {800, 800}, [](GameObject& go) { go.AddComponent<CanvasGroup>(); });
    MakeButton(overlay, {0, 0}, &front);
    // The overlay is a later sibling and covers ±400, so it would win at the centre. Turning the
    // flag off on its group also takes out the `front` button inside it, and the tap lands on
    // `back`.
    overlay->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(game, {0, 0});
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 0);
    Tap(game, {350, 350}); // on the overlay's own image, which no longer blocks
    EXPECT_EQ(probe->downs, 1);
    overlay->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    Tap(game, {350, 350});
    EXPECT_EQ(probe->downs, 1) << "a blocking panel swallows the touch";
}

TEST_F(EventSystemTest, GroupAlphaMultipliesDownTheHierarchy)
{
    GameObject* a =
        MakeBox(canvas, {0, 0}, {10, 10}, [](GameObject& go) { go.AddComponent<CanvasGroup>()->SetAlpha(0.5f); });
    GameObject* b =
        MakeBox(a, {0, 0}, {10, 10}, [](GameObject& go) { go.AddComponent<CanvasGroup>()->SetAlpha(0.4f); });
    GameObject* c = MakeBox(b, {0, 0}, {10, 10});
    // `c` has no group, so its value comes from its ancestors: 0.5 × 0.4 = 0.2.
    EXPECT_FLOAT_EQ(GroupState::Of(*c).alpha, 0.2f);
    // This cuts off what lies above `b`: its own 0.4 still counts, while the 0.5 of `a` drops out.
    // The same cut keeps the interactable flag of `a` away from `c`.
    b->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(GroupState::Of(*c).alpha, 0.4f);
    a->GetComponent<CanvasGroup>()->interactable = false;
    EXPECT_TRUE(GroupState::Of(*c).interactable) << "ignores its parents";
}

TEST_F(EventSystemTest, ReleaseOutsideSendsUpAndExitButNoClick)
{
    int clicks = 0;
    Button* b = MakeButton(canvas, {0, 0}, &clicks);
    Recorder* rec = b->GetGameObject().AddComponent<Recorder>();
    Input::QueuePointerDown(Screen({0, 0}));
    // Each queued event gets its own Step, so the log shows enter and down from the press, exit
    // from the move and up from the release.
    game.Step();
    EXPECT_TRUE(b->IsPressed());
    Input::QueuePointerMove(Screen({400, 0}));
    game.Step();
    EXPECT_FALSE(b->IsPressed()) << "pressed only while over it";
    EXPECT_TRUE(EventSystem::IsTouchConsumed()) << "still the widget's touch";
    // The pointer is 300 units past the button's edge, but the widget that took the press still
    // gets the up; no click follows, since the release is not over it.
    Input::QueuePointerUp(Screen({400, 0}));
    game.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "exit", "up"}));
    EXPECT_EQ(probe->downs, 0);
}

TEST_F(EventSystemTest, HiddenAndDisabledWidgetsAreNotHit)
{
    int clicks = 0;
    Button* b = MakeButton(canvas, {0, 0}, &clicks);
    b->GetGameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(Screen({0, 0})), nullptr);
    b->GetGameObject().SetActive(true);
    // The button is active again, but its Image was what made it hittable, so with the target flag
    // off the press passes to the game.
    b->GetGameObject().GetComponent<Image>()->raycastTarget = false;
    Tap(game, {0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(EventSystemTest, HitTestFollowsScaledAndRotatedWidgetsAsTheyAreDrawn)
{
    // A scaled, rotated panel holding a rotated, offset child: the routing must agree with the
    // rectangles' own containment test everywhere.
    GameObject* panel = MakeBox(canvas, {100, -50}, {400, 300},
                                [](GameObject& go)
                                {
                                    go.GetTransform().SetLocalScale({1.5f, 0.8f, 1});
                                    go.GetTransform().SetLocalEulerAngles({0, 0, 30});
                                    go.GetComponent<RectTransform>()->pivot = {0.2f, 0.7f};
                                });
    GameObject* child = MakeBox(panel, {60, 40}, {120, 80},
                                [](GameObject& go)
                                {
                                    go.GetTransform().SetLocalEulerAngles({0, 0, -75});
                                    go.GetComponent<RectTransform>()->anchorMin = {0, 0};
                                    go.GetComponent<RectTransform>()->anchorMax = {0, 0};
                                });
    int agreed = 0, childHits = 0;
    for (float x = -400; x <= 600; x += 20)
    {
        for (float y = -450; y <= 350; y += 20)
        {
            // The samples are offsets from the canvas centre; adding half of 1080×1920 gives
            // canvas points, and at scale 1 these are also screen pixels, so Raycast can take them
            // unchanged.
            const Vector2 canvasPoint = Vector2(x, y) + Vector2(540, 960);
            // The child is asked first because it is drawn over its parent and wins where the two
            // overlap.
            GameObject* expected = child->GetComponent<RectTransform>()->ContainsCanvasPoint(canvasPoint)   ? child
                                   : panel->GetComponent<RectTransform>()->ContainsCanvasPoint(canvasPoint) ? panel
                                                                                                            : nullptr;
            GameObject* got = EventSystem::Raycast(canvasPoint);
            agreed += got == expected ? 1 : 0;
            childHits += expected == child ? 1 : 0;
            EXPECT_EQ(got, expected) << x << "," << y;
        }
    }
    // Guards against an empty pass: if the grid missed the child, every comparison could still
    // hold without testing it.
    EXPECT_GT(childHits, 5);
    EXPECT_GT(agreed, 0);
}
