/*
 * Builds shared interface items (pop-ups, notifications, a loading cover, a cloud blob and a
 * ball-shop card) and registers them under resource paths. A builder receives the root object,
 * adds components and children, and stores pointers to the parts in the controller components that
 * need them. One table pairs names with builders; registration and the path list both walk it, so
 * they agree in content and order. Registration passes the builders on without calling them here.
 */
#include "game/ui/prefabs/UiPrefabs.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIBallSelector.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICloud.h"
#include "game/ui/UIConfirmMenu.h"
#include "game/ui/UIInfoNotification.h"
#include "game/ui/UINotification.h"
#include "game/ui/UIPopUpHelper.h"
#include "game/ui/prefabs/PrefabParts.h"

using namespace engine;

namespace
{
using namespace PrefabParts;

// OK and X both end in the helper, as Ok and Cancel. The calls go through On, so a click after the
// helper is gone does nothing.
void BuildInfoPopUp(GameObject& root)
{
    MakeRoot(root, 50, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {860, 720});
    auto* helper = root.AddComponent<UIPopUpHelper>();
    helper->defaultTitle = "INFO";
    // The default title has to be set before this line, because the label takes its text now.
    helper->PopUpTitle = Label(box, "Title", {0, 270}, {780, 110}, 64, helper->defaultTitle);
    auto* icon = Child(box, "Icon", {0, 120}, {140, 140});
    helper->OptionalIcon = Panel(*icon, Color::White(), 0, false);
    helper->OptionalIcon->SetEnabled(false); // shown once a sprite is set, never as a blank box
    helper->InfoText = Label(box, "Info", {0, -40}, {780, 200}, 48);
    MakeButton(box, "OkButton", "OK", {0, -250}, On(helper, &UIPopUpHelper::Ok));
    MakeButton(box, "CloseButton", "X", {370, 300}, On(helper, &UIPopUpHelper::Cancel));
    // MakeButton makes its buttons 320 by 120, so the X is cut down afterwards to a 100 unit
    // square. Only the outer rectangle changes; the label inside keeps its larger box. The lookup
    // is by name and must match the string passed above.
    box.GetTransform().Find("CloseButton")->GetGameObject().GetComponent<ui::RectTransform>()->sizeDelta = {100, 100};
}

// Uses the information pop-up's layout but carries two controllers that share the same title and
// message labels, so text set through either one appears in the same place.
void BuildConfirmMenu(GameObject& root)
{
    MakeRoot(root, 50, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {860, 720});
    auto* helper = root.AddComponent<UIPopUpHelper>();
    auto* menu = root.AddComponent<UIConfirmMenu>();
    helper->PopUpTitle = Label(box, "Title", {0, 270}, {780, 110}, 64, helper->defaultTitle);
    menu->Title = helper->PopUpTitle;
    auto* icon = Child(box, "Icon", {0, 120}, {140, 140});
    helper->OptionalIcon = Panel(*icon, Color::White(), 0, false);
    helper->OptionalIcon->SetEnabled(false); // shown once a sprite is set, never as a blank box
    helper->InfoText = Label(box, "Message", {0, -40}, {780, 200}, 48);
    menu->MsgText = helper->InfoText;
    // One item, two users: a waiting pop-up (UISystem) answers through the helper, a menu opened
    // with UIConfirmMenu::Init through its click callback.
    Ref<UIPopUpHelper> h(helper);
    Ref<UIConfirmMenu> m(menu);
    MakeButton(box, "YesButton", "YES", {-190, -250},
               [h, m]
               {
                   // The flag is read at click time, not at build time, so one pooled item can
                   // switch between both uses. While it is set only the helper answers, although
                   // the menu exists too.
                   if (h && h->flag)
                   {
                       h->Confirm();
                   }
                   else if (m)
                   {
                       m->OnClickYes();
                   }
               });
    MakeButton(box, "NoButton", "NO", {190, -250},
               [h, m]
               {
                   // Must test in the same order as YES, or the two buttons of one opening could
                   // answer through different controllers.
                   if (h && h->flag)
                   {
                       h->Cancel();
                   }
                   else if (m)
                   {
                       m->OnClickNo();
                   }
               });
}

// The middle variant sits at height 0 and scales up; the other has its centre 760 units higher and
// comes in from the top. The rest is the same for both.
void BuildNotification(GameObject& root, bool middle)
{
    MakeRoot(root, 70, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = middle ? UIAnimator::AnimationType::ScaleSmalToBig : UIAnimator::AnimationType::FromTop;
    anim->exitSmoothingCurve = Ease::InQuad;
    anim->smoothingCurveType = Ease::OutQuad;
    // Notifications never take touches: the game goes on under them.
    auto* box = Child(root, "Container", {0, middle ? 0.0f : 760.0f}, {900, 160});
    Panel(*box, kPanel, 40, false);
    anim->MainUIContainer = box->GetComponent<ui::RectTransform>();
    root.AddComponent<UIInfoNotification>()->infoText = Label(*box, "Info", {0, 0}, {860, 140}, 52);
    root.AddComponent<UINotification>();
}

// Sorting order 90 places it over the notifications at 70 and the pop-ups at 50, and the stretched
// background takes touches. It opens by fading, and no moving container is given to the animator.
void BuildLoadingDisplay(GameObject& root)
{
    MakeRoot(root, 90, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->openType = UIAnimator::OpenType::Fade;
    anim->fadeInSpeed = 0.2f;
    anim->fadeOutSpeed = 0.2f;
    auto* bg = Child(root, "Background", {0, 0}, {0, 0});
    bg->GetComponent<ui::RectTransform>()->StretchToParent();
    Panel(*bg, kDim, 0, true);
    Label(root, "Label", {0, 0}, {800, 120}, 60, "LOADING...");
}

// Unlike the items built with MakeRoot, it gets no canvas or group of its own and relies on a
// canvas above it. At 50 units square the corner radius of 25 makes a full circle, and alpha 0
// keeps it invisible at first.
void BuildCloud(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::UI));
    root.AddComponent<PoolItem>()->minCount = 4;
    root.AddComponent<ui::RectTransform>()->sizeDelta = {50, 50};
    auto* cloud = root.AddComponent<UICloud>();
    // A soft round blob; the creator sets its size and the cloud its alpha.
    cloud->cloud = Panel(root, Color{1, 1, 1, 0}, 25, false);
}

/// One ball-shop card: name, the ball (with a lock over it while locked, a ring and tick when
/// selected), the gem price and the buy button; tapping the card selects the ball.
void BuildBallSelector(GameObject& root)
{
    const Color card{0.20f, 0.23f, 0.33f, 1.0f};
    const Color good{0.30f, 0.78f, 0.42f, 1.0f};
    root.SetTag(Tags::GetTagFor(GameTags::UI));
    root.AddComponent<PoolItem>()->minCount = 8;
    root.AddComponent<ui::RectTransform>()->sizeDelta = {300, 420};
    auto* selector = root.AddComponent<UIBallSelector>();
    auto* select = root.AddComponent<ui::Button>();
    select->targetGraphic = Panel(root, card, 36, true);
    select->onClick.Subscribe(On(selector, &UIBallSelector::SelectBall));
    root.AddComponent<UIButton>();

    selector->NameText = Label(root, "Name", {0, 176}, {280, 50}, 34);
    auto* mark = Child(root, "SelectionMark", {0, 40}, {204, 204});
    // A filled disc that reads as a ring: the ball has the same centre and is 166 wide against
    // 204, which leaves a rim of 19 units.
    Panel(*mark, kAccent, 102, false);
    // A child of the mark, so the badge shows and hides together with the ring.
    auto* tick = Child(*mark, "TickBadge", {78, 78}, {64, 64});
    Panel(*tick, good, 33, false);
    IconImage(*tick, "Tick", {0, 0}, 46);
    selector->SelectionMark = mark;

    auto* ball = Child(root, "Ball", {0, 40}, {166, 166});
    selector->BallIcon = Panel(*ball, Color::White(), 83, false);
    auto* shine = Child(*ball, "Shine", {-34, 36}, {42, 42});
    Panel(*shine, Color{1, 1, 1, 0.45f}, 21, false);
    // Same centre and size as the ball, so the translucent dark disc dims exactly the ball.
    auto* locked = Child(root, "Locked", {0, 40}, {166, 166});
    Panel(*locked, Color{0.05f, 0.06f, 0.1f, 0.55f}, 83, false);
    IconImage(*locked, "Lock", {0, 0}, 84);
    selector->LockedObj = locked;

    auto* priceRow = Child(root, "Price", {0, -82}, {260, 60});
    IconImage(*priceRow, "Gem", {-70, 0}, 52);
    selector->PriceText = Label(*priceRow, "Amount", {36, 0}, {140, 60}, 44);
    // Left alignment keeps the number beside the gem whatever its length: the gem ends at -44 and
    // the text box starts at -34.
    selector->PriceText->alignment = ui::TextAnchor::MiddleLeft;
    selector->PriceObj = priceRow;
    // This text, the owned badge and the buy button occupy overlapping areas in the lower part of
    // the card, so they are stored separately in the selector to be shown or hidden one by one.
    selector->RequirementText = Label(root, "Requirement", {0, -130}, {280, 110}, 32);
    selector->RequirementText->color = Color{0.72f, 0.78f, 0.95f, 1.0f};
    auto* owned = Child(root, "Owned", {0, -130}, {220, 70});
    Panel(*owned, Color{0.30f, 0.78f, 0.42f, 0.18f}, 35, false);
    Label(*owned, "Label", {0, 0}, {220, 70}, 36, "OWNED")->color = good;
    selector->UnlockedObj = owned;

    auto* buy = Child(root, "BuyButton", {0, -158}, {220, 82});
    auto* buyImage = Panel(*buy, kAccent, 30, true);
    auto* buyButton = buy->AddComponent<ui::Button>();
    buyButton->targetGraphic = buyImage;
    buyButton->onClick.Subscribe(On(selector, &UIBallSelector::BuyBall));
    buy->AddComponent<UIButton>();
    Label(*buy, "Label", {0, 0}, {220, 82}, 40, "BUY")->color = kPanel;
    selector->BuyButton = buyButton;
}

// A new item needs only a row here to be both registered and listed. The lambdas fix the
// notification's second argument, so both variants fit the one-parameter form of the other
// builders.
constexpr UiPrefabEntry kEntries[] = {
    {"UI_InfoPopUp", BuildInfoPopUp},
    {"UI_ConfirmMenu", BuildConfirmMenu},
    {"UI_GenericLoadingDisplay", BuildLoadingDisplay},
    {"UI_InfoNotification", [](GameObject& r) { BuildNotification(r, false); }},
    {"UI_InfoNotificationMiddle", [](GameObject& r) { BuildNotification(r, true); }},
    {"UI_Cloud", BuildCloud},
    {"UI_BallSelector", BuildBallSelector},
};
} // namespace

std::vector<std::string> UiPrefabPathsOf(std::span<const UiPrefabEntry> entries)
{
    std::vector<std::string> out;
    for (const UiPrefabEntry& e : entries)
    {
        out.push_back(std::string(kUiPrefabFolder) + e.name);
    }
    return out;
}

// Builds each path exactly as UiPrefabPathsOf does, folder then name; the two must stay in step or
// the listed paths would not match the registered ones. The builder is registered before the pool
// learns the path.
void RegisterUiPrefabEntries(ObjectPool& pool, std::span<const UiPrefabEntry> entries)
{
    for (const UiPrefabEntry& e : entries)
    {
        std::string path = std::string(kUiPrefabFolder) + e.name;
        Resources::RegisterPrefab(path, e.build);
        pool.AddAsset(path);
    }
}

std::vector<std::string> UiPrefabPaths() { return UiPrefabPathsOf(kEntries); }

void RegisterUiPrefabs(ObjectPool& pool) { RegisterUiPrefabEntries(pool, kEntries); }
