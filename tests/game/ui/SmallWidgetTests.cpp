// Small widgets: the currency label's count-up, cloud sizes, alphas and life, press feedback,
// the time icon, the blinking background, the spawn blink, emoji and outline colours.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/progress/VirtualAssets.h"
#include "game/progress/VirtualStorage.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICloud.h"
#include "game/ui/UICloudCreator.h"
#include "game/ui/UICurrencyReader.h"
#include "game/ui/UIEmojiFX.h"
#include "game/ui/UIFancyText.h"
#include "game/ui/UIGemFragments.h"
#include "game/ui/UIImageIndicator.h"
#include "game/ui/UIPointerFollower.h"
#include "game/ui/UISpawnFX.h"
#include "game/ui/UITextWithFX.h"
#include "game/ui/UITimeIconAnim.h"
#include "game/ui/prefabs/UiPrefabs.h"
#include "tests/game/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using namespace QAVVirtualStorage;
using testing_support::GameHarness;

namespace
{
// Drives small UI components frame by frame and compares what they show with exact values and
// timings. A typical test wires a component to its image or text inside the MakeWidget callback,
// advances the harness with Step or StepUntil, and then reads the component's fields. Pointer
// tests queue input first and step afterwards, so that a frame can process it. Tests that need
// pooled objects register the prefabs, initialise an ObjectPool and wait for its callback before
// anything is taken or spawned. The harness and canvas belong to the fixture and are shared by the
// widgets of one test.
class SmallWidgetTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so the harness must stay above the canvas that
    // is created with its help.
    GameHarness game{{.boot = false}};
    GameObject* canvas = MakeCanvas();
};
} // namespace

TEST_F(SmallWidgetTest, CurrencyLabelCountsUpToExactlyTheNewBalance)
{
    // The storage is initialised before the reader is created, because the label already shows a
    // balance when MakeWidget returns, with no frame stepped in between.
    VirtualAssets assets;
    VirtualStorage::Initialize(assets);
    UICurrencyReader* reader = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   reader = go.AddComponent<UICurrencyReader>();
                   reader->Amount = go.AddComponent<ui::Text>();
               });
    // The starting balance is read instead of assumed to be zero, so every later check is relative
    // to it.
    const int64_t before = VirtualStorage::GetItemBalance("Cash");
    EXPECT_EQ(reader->Amount->text, std::to_string(before));

    VirtualStorage::GiveItem("Cash", 100);
    // The target amount jumps to the new balance at once; what counts up over time is the text
    // alone.
    EXPECT_EQ(reader->currAmount, before + 100);
    // One sample is taken after each step, so shown[i] is the text after i + 1 frames. That is why
    // the 0.7 s check below reads index Frames(0.7) - 1.
    std::vector<long long> shown;
    for (int i = 0; i < Frames(0.8); ++i)
    {
        game.Step();
        // std::stoll stops at the first character that is not a digit, so this works while the
        // label is a plain number: "1,100" would be read as 1.
        shown.push_back(std::stoll(reader->Amount->text));
    }
    EXPECT_GT(shown[0], before);
    EXPECT_LT(shown[Frames(0.35)], before + 100) << "still counting";
    // Equal neighbours are allowed, as the text may stay the same for some frames, but the count
    // may never step back.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown[Frames(0.7) - 1], before + 100) << "ends exactly on the balance at 0.7 s";
    EXPECT_EQ(shown.back(), before + 100);

    UICurrencyReader* gems = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   gems = go.AddComponent<UICurrencyReader>();
                   gems->CurrencyID = VirtualAssets::VID::Gems;
                   gems->Amount = go.AddComponent<ui::Text>();
               });
    EXPECT_EQ(gems->Amount->text, "0") << "the storage holds no gems item";
}

TEST_F(SmallWidgetTest, CloudSizesRoundToTensAndAlphaFollowsTheSize)
{
    struct Case
    {
        int size, rounded;
    };
    // Ties go down: 25 gives 20 and 35 gives 30, while 26 and 66 go up to 30 and 70. Rounding half
    // to even would also turn 25 into 20 but would make 40 of 35, so the 35 case tells the two
    // apart.
    for (Case c : {Case{20, 20}, Case{24, 20}, Case{25, 20}, Case{26, 30}, Case{70, 70}, Case{35, 30}, Case{66, 70}})
    {
        EXPECT_EQ(UICloudCreator::RoundCloudSize(c.size), c.rounded) << c.size;
    }
    // The three sizes lie on one straight line that gains 0.015 alpha a unit: 0.4 at 20, 0.4 + 40
    // * 0.015 = 1.0 at 60, and 0.4 + 50 * 0.015 = 1.15 at 70.
    EXPECT_FLOAT_EQ(UICloudCreator::CloudAlpha(20), 0.4f);
    EXPECT_FLOAT_EQ(UICloudCreator::CloudAlpha(60), 1.0f);
    EXPECT_NEAR(UICloudCreator::CloudAlpha(70), 1.15f, 1e-5f) << "not clamped";
}

TEST_F(SmallWidgetTest, CreatorSpawnsCloudsThatDriftFadeAndGoBack)
{
    auto* pool = GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    RegisterUiPrefabs(*pool);
    bool ready = false;
    // Init reports through the callback, so the test steps up to 30 frames until it has run. The
    // ASSERT ends the test there if the pool never gets ready, since the creator's clouds come
    // from it.
    pool->Init([&] { ready = true; });
    ASSERT_TRUE(game.StepUntil([&] { return ready; }, 30));

    UICloudCreator* creator = nullptr;
    GameObject* sky = MakeWidget(canvas,
                                 [&](GameObject& go)
                                 {
                                     creator = go.AddComponent<UICloudCreator>();
                                     // Equal limits turn the lifetime range into a fixed 4 s,
                                     // which the time steps below rely on.
                                     creator->minLifetime = creator->maxLifetime = 4.0f;
                                 });
    game.Step();
    ASSERT_EQ(sky->GetChildren().size(), 1u) << "the first cloud comes at once";
    // The pointer is kept because the cloud goes back to the pool rather than being looked up
    // again; a second cloud may join the sky from 6 s on, while this test runs for about 7.1 s.
    GameObject* cloud = sky->GetChildren()[0].get();
    auto* rt = cloud->GetComponent<ui::RectTransform>();
    const float size = rt->sizeDelta.x;
    // Size and height vary from run to run, so they are checked as ranges: a multiple of ten from
    // 20 to 70, and a height from -15 up to but not including 25.
    EXPECT_EQ(static_cast<int>(size) % 10, 0);
    EXPECT_GE(size, 20.0f);
    EXPECT_LE(size, 70.0f);
    EXPECT_GE(rt->anchoredPosition.y, -15.0f);
    EXPECT_LT(rt->anchoredPosition.y, 25.0f);
    EXPECT_GE(creator->nextCloudTime - creator->lastCloudTime, 6.0);
    EXPECT_LE(creator->nextCloudTime - creator->lastCloudTime, 10.0);

    auto* image = cloud->GetComponent<ui::Image>();
    game.Step(Frames(3.0));
    // The expected alpha is computed from the size the cloud happened to get, so a cloud of size
    // 70 must reach 1.15 here and not stop at 1.
    EXPECT_NEAR(image->color.a, UICloudCreator::CloudAlpha(static_cast<int>(size)), 1e-3f) << "faded in over 3 s";
    // 3.0 s + 1.1 s passes the 4 s lifetime, so the drift is over but the fade out has just begun
    // and the pool must not have the cloud back yet.
    game.Step(Frames(1.1));
    EXPECT_GE(rt->anchoredPosition.x, 550.0f) << "drifted right over its lifetime";
    EXPECT_FALSE(pool->IsInFreeSet(cloud)) << "now fading out";
    game.Step(Frames(3.0));
    EXPECT_TRUE(pool->IsInFreeSet(cloud));
}

TEST_F(SmallWidgetTest, PressedButtonReleasedOutsideIsBackAtNormalScale)
{
    GameObject* button = MakeWidget(canvas,
                                    [](GameObject& go)
                                    {
                                        go.GetComponent<ui::RectTransform>()->sizeDelta = {200, 100};
                                        // A scale other than 1 shows that the press effect
                                        // multiplies the button's own scale: 0.9 * 2 = 1.8. An
                                        // effect that set 0.9 outright would pass with a scale of
                                        // 1.
                                        go.GetTransform().SetLocalScale({2, 2, 2});
                                        go.AddComponent<ui::Image>();
                                        go.AddComponent<ui::Button>();
                                        go.AddComponent<UIButton>();
                                    });
    Input::QueuePointerDown({540, 960});
    game.Step(Frames(0.2));
    EXPECT_NEAR(button->GetTransform().GetLocalScale().x, 1.8f, 1e-4f) << "0.9 of its own scale";
    // At scale 2 the 200-wide button covers 400 units, so moving 460 to the right leaves it from
    // any point inside.
    Input::QueuePointerMove({1000, 960});
    // This step puts the move and the release into different frames, so the pointer has left the
    // button before it is let go.
    game.Step();
    Input::QueuePointerUp({1000, 960});
    game.Step(Frames(0.2));
    // The comparison is exact, because a small remainder would add up if the button were pressed
    // many times.
    EXPECT_EQ(button->GetTransform().GetLocalScale(), Vector3(2, 2, 2));
}

TEST_F(SmallWidgetTest, TimeIconDrainsInTwoSecondsThenRefillsMirrored)
{
    UITimeIconAnim* icon = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   icon = go.AddComponent<UITimeIconAnim>();
                   icon->FillImage = go.AddComponent<ui::Image>();
               });
    game.Step(Frames(1.0));
    EXPECT_NEAR(icon->FillImage->fillAmount, 0.5f, 0.02f);
    // At 2.05 s in total the refill is 0.05 s old, so the fill is about 0.05 / 2 = 0.025, under
    // the limit of 0.05. The flip to -1 in x happens at the turn, when the image is nearly empty.
    game.Step(Frames(1.05));
    EXPECT_EQ(icon->GetTransform().GetLocalScale(), Vector3(-1, 1, 1)) << "mirrored on the way up";
    EXPECT_LT(icon->FillImage->fillAmount, 0.05f);
    // At 4.05 s the next drain has just begun: the scale is back to normal and the fill is about 1
    // - 0.025 = 0.975.
    game.Step(Frames(2.0));
    EXPECT_EQ(icon->GetTransform().GetLocalScale(), Vector3(1, 1, 1));
    EXPECT_GT(icon->FillImage->fillAmount, 0.95f);
}

TEST_F(SmallWidgetTest, BlinkingBackgroundFirstChangesAfterPointFourSeconds)
{
    UITextWithFX* fx = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   fx = go.AddComponent<UITextWithFX>();
                   fx->fxBg = go.AddComponent<ui::Image>();
                   fx->col1 = {1, 0, 0, 1};
                   fx->col2 = {0, 0, 1, 1};
               });
    // The steps add up to 0.38 s, 0.43 s and 0.63 s. The first two lie on either side of the
    // change at 0.4 s, and the third shows that the background has switched back by then.
    game.Step(Frames(0.38));
    EXPECT_EQ(fx->fxBg->color, fx->col1);
    game.Step(Frames(0.05));
    EXPECT_EQ(fx->fxBg->color, fx->col2);
    game.Step(Frames(0.2));
    EXPECT_EQ(fx->fxBg->color, fx->col1);
}

TEST_F(SmallWidgetTest, SpawnBlinkReturnsAfterPointEightAndAnInterruptedOneGoesBackWhenEnabled)
{
    Resources::RegisterPrefab("Test/UI_Spawn",
                              [](GameObject& root)
                              {
                                  // The pool is asked for this item by tag and by the last part of
                                  // the prefab path, so "FX" and "UI_Spawn" must match the calls
                                  // to GetItemFromPool below.
                                  root.SetTag("FX");
                                  root.AddComponent<PoolItem>();
                                  auto* fx = root.AddComponent<UISpawnFX>();
                                  fx->Bg = root.AddComponent<ui::Image>();
                              });
    auto* pool = GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    // The asset is added before Init, which is what makes the pool hold items of this prefab once
    // it reports ready.
    pool->AddAsset("Test/UI_Spawn");
    bool ready = false;
    pool->Init([&] { ready = true; });
    ASSERT_TRUE(game.StepUntil([&] { return ready; }, 30));

    GameObject* item = pool->GetItemFromPool("FX", "UI_Spawn");
    auto* fx = item->GetComponent<UISpawnFX>();
    fx->Initialize();
    // The samples fall at 0.25 s, 0.45 s and 0.85 s: image hidden, image shown, and item returned
    // after the 0.8 s the blink lasts.
    game.Step(Frames(0.25));
    EXPECT_FALSE(fx->Bg->IsEnabled());
    game.Step(Frames(0.2));
    EXPECT_TRUE(fx->Bg->IsEnabled());
    game.Step(Frames(0.4));
    EXPECT_TRUE(pool->IsInFreeSet(item));

    item = pool->GetItemFromPool("FX", "UI_Spawn");
    item->GetComponent<UISpawnFX>()->Initialize();
    // Five frames are well inside the 0.8 s, so switching the object off cuts the blink short
    // before it can return the item by itself.
    game.Step(5);
    item->SetActive(false);
    // No frame is stepped before the check, so the return has to happen while the object is being
    // enabled. Without it an interrupted item would stay out of the pool.
    item->SetActive(true);
    EXPECT_TRUE(pool->IsInFreeSet(item)) << "back at once";
    item = pool->GetItemFromPool("FX", "UI_Spawn");
    EXPECT_TRUE(item->ActiveSelf()) << "and usable again";
}

TEST_F(SmallWidgetTest, EmojiTintAndFancyOutline)
{
    UIEmojiFX* emoji = nullptr;
    UIFancyText* fancy = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   emoji = go.AddComponent<UIEmojiFX>();
                   emoji->EmojiImg = go.AddComponent<ui::Image>();
                   fancy = go.AddComponent<UIFancyText>();
                   fancy->MsgText = go.AddComponent<ui::Text>();
               });
    emoji->Initalize(UIEmojiFX::EmoType::Negative);
    EXPECT_EQ(emoji->EmojiImg->color, Color(1, 0, 0, 1));
    // The same component is used again after the negative case, which shows that the red tint does
    // not stick.
    emoji->Initalize(UIEmojiFX::EmoType::Positive);
    EXPECT_EQ(emoji->EmojiImg->color, Color::White());
    fancy->Init("WOW", {0, 1, 0, 1}, {0.5f, 0.8f, 1.0f, 0.2f});
    EXPECT_EQ(fancy->MsgText->text, "WOW");
    EXPECT_EQ(fancy->MsgText->color, Color(0, 1, 0, 1));
    // The outline takes half of each colour channel and ignores the given alpha: 0.5, 0.8 and 1.0
    // become 0.25, 0.4 and 0.5, and 0.2 becomes 1.0.
    EXPECT_EQ(fancy->MsgText->outlineColor, Color(0.25f, 0.4f, 0.5f, 1.0f));
}

TEST_F(SmallWidgetTest, GemBurstGathersAtTheTargetSwitchesOffAndCallsBackAfterTwoSeconds)
{
    UIGemFragments* burst = nullptr;
    GameObject* widget = MakeWidget(canvas,
                                    [&](GameObject& go)
                                    {
                                        burst = go.AddComponent<UIGemFragments>();
                                        for (int i = 0; i < 5; ++i)
                                        {
                                            GameObject* gem = MakeWidget(
                                                &go, [](GameObject& g) { g.AddComponent<ui::Image>(); }, "Gem");
                                            burst->gems.emplace_back(gem->GetComponent<ui::Image>());
                                        }
                                    });
    GameObject* target = GameObject::Create("Target");
    // -1 marks a callback that has not come, so if it never does, the last check fails. Times are
    // unscaled and count from just before Initialize.
    double calledAt = -1, t0 = Time::UnscaledTime();
    burst->Initialize(target->GetTransform(), [&] { calledAt = Time::UnscaledTime() - t0; });
    // The target lives outside the canvas, so its world position is converted to the anchored
    // coordinates in which the gems move.
    const Vector2 goal = burst->TargetPointFor(target->GetTransform().GetPosition());
    game.Step(Frames(0.5));
    float spread = 0;
    for (auto& gem : burst->gems)
    {
        // The largest distance over all gems is kept: above zero means that at least one has left
        // the centre, and the upper bound then holds for each of them.
        spread =
            std::max(spread, glm::length(gem->GetGameObject().GetComponent<ui::RectTransform>()->anchoredPosition));
    }
    EXPECT_GT(spread, 0.0f);
    EXPECT_LE(spread, 200.0f + 1e-3f) << "within 200 units of the centre";
    // The widget switches itself off when the last gem has arrived, so its active state serves as
    // the end of the motion.
    ASSERT_TRUE(game.StepUntil([&] { return !widget->ActiveSelf(); }, Frames(2.0)));
    EXPECT_LE(Time::UnscaledTime() - t0, 1.75 + 0.05) << "every gem arrived";
    EXPECT_EQ(burst->gemTweensCompleted, 5);
    for (auto& gem : burst->gems)
    {
        EXPECT_EQ(gem->GetGameObject().GetComponent<ui::RectTransform>()->anchoredPosition, goal);
        EXPECT_FALSE(gem->IsEnabled());
    }
    // The widget is inactive by about 1.8 s yet the callback comes at 2.0 s, so its delay has to
    // go on running after the widget is switched off.
    game.StepUntil([&] { return calledAt >= 0; }, Frames(1.0));
    EXPECT_NEAR(calledAt, 2.0, 0.03);
}

TEST_F(SmallWidgetTest, IndicatorBlinksSixTimesAfterItsPause)
{
    UIImageIndicator* blinker = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   blinker = go.AddComponent<UIImageIndicator>();
                   blinker->indicator = go.AddComponent<ui::Image>();
               });
    std::vector<bool> shown;
    for (int i = 0; i < Frames(5.0); ++i)
    {
        game.Step();
        shown.push_back(blinker->indicator->IsEnabled());
    }
    int blinks = 0;
    for (std::size_t i = 1; i < shown.size(); ++i)
    {
        // A blink is a change from hidden to shown between neighbouring samples, so a blink that
        // lasts many frames still counts once.
        blinks += shown[i] && !shown[i - 1] ? 1 : 0;
    }
    EXPECT_EQ(blinks, 6);
    // The index is turned into seconds at 60 frames a second. If the image never showed, std::find
    // would give the end of the samples, about 5 s, and the check would fail.
    auto first = std::find(shown.begin(), shown.end(), true) - shown.begin();
    EXPECT_NEAR(first / 60.0, 1.25, 0.03) << "hidden for 1 s, then 0.25 s";
    EXPECT_FALSE(shown.back());
}

TEST_F(SmallWidgetTest, PointerIconFollowsAHeldPointerOnly)
{
    UIPointerFollower* follower = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   go.GetComponent<ui::RectTransform>()->StretchToParent();
                   follower = go.AddComponent<UIPointerFollower>();
                   follower->PointerIcon = MakeWidget(
                                               &go, [](GameObject& i) { i.AddComponent<ui::Image>(); }, "Icon")
                                               ->GetComponent<ui::Image>();
               });
    auto* icon = follower->PointerIcon->GetGameObject().GetComponent<ui::RectTransform>();
    game.Step();
    EXPECT_FALSE(follower->PointerIcon->IsEnabled());
    Input::QueuePointerDown({100, 200});
    game.Step();
    EXPECT_TRUE(follower->PointerIcon->IsEnabled());
    Input::QueuePointerMove({300, 400});
    game.Step();
    EXPECT_TRUE(icon->GetRect().Contains({300, 400}));
    // The centre must match the pointer in the same frame as the move, so there is no smoothing or
    // lag.
    EXPECT_EQ(icon->GetRect().Center(), Vector2(300, 400));
    Input::QueuePointerUp({300, 400});
    game.Step();
    EXPECT_FALSE(follower->PointerIcon->IsEnabled());
}
