/*
 * Builds the bonus-word panel and its in-level banner in code and lists both builders by pool name
 * in one table, which serves Paths and Register alike. Each builder prepares the root, adds the
 * script component, then creates the child objects and stores them in the script's fields. Both
 * builders draw on Bold and RewardBar, so their outlined texts and bars look alike.
 */
#include "game/ui/play/UIPickupWordProcessorScreens.h"

#include "engine/core/Resources.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/play/UIPickupWordProcessor.h"
#include "game/ui/play/UIPickupWordProcessorBasic.h"
#include "game/ui/prefabs/PrefabParts.h"
#include "game/ui/prefabs/UiPrefabs.h"

using namespace engine;
using namespace PrefabParts;

namespace
{
// Above the score screen (30), below pop-ups (50).
constexpr int kPanelOrder = 40;
// Above the in-game display (10).
constexpr int kBannerOrder = 12;

const Color kOutline{0.05f, 0.15f, 0.35f, 1.0f};
const Color kBarBack{0.06f, 0.07f, 0.12f, 1.0f};
const Color kGemViolet{0.78f, 0.30f, 1.0f, 1.0f};
const Color kShine{1.0f, 0.92f, 0.45f, 0.55f};

// The label is returned so that a caller can go on changing it, as the title and the tap hint do
// with their accent colour.
ui::Text* Bold(GameObject& parent, const char* name, Vector2 pos, Vector2 size, float fontSize, std::string text = {})
{
    ui::Text* t = Label(parent, name, pos, size, fontSize, std::move(text));
    t->outlineWidth = 0.3f;
    t->outlineColor = kOutline;
    return t;
}

/// A rounded bar: a dark back and a violet fill drawn by its fill amount.
ui::Image* RewardBar(GameObject& parent, Vector2 pos, Vector2 size)
{
    GameObject* back = Child(parent, "RewardBar", pos, size);
    Panel(*back, kBarBack, size.y * 0.5f, false);
    // The fill is 12 units smaller than the back in both directions, so a dark rim stays visible,
    // and its rounding shrinks with it: a 700 x 110 bar gets a 688 x 98 fill rounded by 49 inside
    // a back rounded by 55.
    GameObject* fillObj = Child(*back, "Fill", {0, 0}, size - Vector2(12, 12));
    ui::Image* fill = Panel(*fillObj, kGemViolet, (size.y - 12) * 0.5f, false);
    fill->type = ui::ImageType::Filled;
    fill->fillMethod = ui::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    return fill;
}

void BuildPanel(GameObject& root)
{
    MakeRoot(root, kPanelOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {900, 760});
    // The gem-flight and particle fields are left unset below, so the panel built here has no
    // flying gems and closes when the gems are given.
    auto* panel = root.AddComponent<UIPickupWordProcessor>();

    Bold(box, "Title", {0, 280}, {840, 100}, 64, "BONUS WORD")->color = PrefabParts::kAccent;
    panel->WordText = Bold(box, "Word", {0, 130}, {860, 200}, 150);

    // The reward: a bar filling letter by letter, its gem amount, and a shine once it is ready.
    GameObject* reward = Child(box, "Reward", {0, -70}, {760, 150});
    panel->RewardObj = reward;
    // Wider and taller than the 760 x 150 reward, so the shine reaches 20 units past its sides and
    // 10 past its top and bottom.
    GameObject* shine = Child(*reward, "Shine", {0, 0}, {800, 170});
    Panel(*shine, kShine, 85, false);
    panel->RewardReadyShineFX = shine;
    ui::Image* face = Panel(*reward, Color(1, 1, 1, 0.0f), 75, true); // the tap target
    ui::Button* collect = MakePressable(*reward, face, On(panel, &UIPickupWordProcessor::CollectReward));
    // The bar has to exist before TintOnPress below, which takes it as the picture to darken.
    panel->RewardFillImage = RewardBar(*reward, {0, 0}, {700, 110});
    TintOnPress(*collect, panel->RewardFillImage.Get()); // the tap target is clear: the bar darkens
    IconImage(*reward, "Gem", {-250, 0}, 84);
    panel->RewardAmtText = Bold(*reward, "Amount", {40, 2}, {400, 110}, 72);

    GameObject* hint = Child(box, "TapHint", {0, -250}, {800, 90});
    Bold(*hint, "Label", {0, 0}, {800, 90}, 56, "TAP TO COLLECT")->color = PrefabParts::kAccent;
    panel->FingerTapHintObj = hint;

    GameObject* gained = Child(box, "GemsGained", {0, -70}, {760, 150});
    IconImage(*gained, "Gem", {-150, 0}, 110);
    panel->GemsGainedText = Bold(*gained, "Amount", {60, 0}, {400, 150}, 110);
    panel->GemsGainedObject = gained;
    // Shares the position and size of the reward, {0, -70} and 760 x 150, so it starts hidden to
    // keep the two from being seen on top of each other.
    gained->SetActive(false);
}

void BuildBanner(GameObject& root)
{
    MakeRoot(root, kBannerOrder, 1);
    auto* banner = root.AddComponent<UIPickupWordProcessorBasic>();
    // A pill under the top edge: the word and a thin bar of the letters picked.
    GameObject* pill = Child(root, "Pill", {0, 700}, {520, 150});
    Panel(*pill, Color(0.13f, 0.15f, 0.22f, 0.85f), 40, false);
    banner->WordText = Bold(*pill, "Word", {0, 18}, {500, 100}, 80);
    // At 440 x 34 the same helper gives a 428 x 22 fill. The banner gets no amount label, so its
    // Refresh skips the reward text.
    banner->RewardFillImage = RewardBar(*pill, {0, -48}, {440, 34});
}

// Both public functions read this table, so one new row both lists a screen's path and registers
// its builder, and the two cannot drift apart.
constexpr UiPrefabEntry kEntries[] = {{PickupWordScreens::kPanelName, BuildPanel},
                                      {PickupWordScreens::kBannerName, BuildBanner}};
} // namespace

std::vector<std::string> PickupWordScreens::Paths() { return UiPrefabPathsOf(kEntries); }

void PickupWordScreens::Register(ObjectPool& pool) { RegisterUiPrefabEntries(pool, kEntries); }
