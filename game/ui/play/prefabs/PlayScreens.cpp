#include "game/ui/play/prefabs/PlayScreens.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/progress/VirtualAssets.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIComponentAnimator.h"
#include "game/ui/UIComponentEnterAnimator.h"
#include "game/ui/UICurrencyReader.h"
#include "game/ui/play/GenericHelperMethods.h"
#include "game/ui/play/UICoinDynamic.h"
#include "game/ui/play/UICollectPopUp.h"
#include "game/ui/play/UIContinueGameMenu.h"
#include "game/ui/play/UIDynamicRichText.h"
#include "game/ui/play/UIGameOver.h"
#include "game/ui/play/UILevelComplete.h"
#include "game/ui/play/UILevelProgressTile.h"
#include "game/ui/play/UILevelsBar.h"
#include "game/ui/play/UIMainGame.h"
#include "game/ui/play/UIMainMenu.h"
#include "game/ui/play/UIResumeGame.h"
#include "game/ui/play/UIScoreCoins.h"
#include "game/ui/play/UIUpgradeButton.h"
#include "game/ui/play/UIUpgradeFX.h"
#include "game/ui/play/UIVirtualCurrencyReward.h"
#include "game/ui/play/UIWatchRewardedVideo.h"
#include "game/ui/prefabs/PrefabParts.h"
#include "game/ui/prefabs/UiPrefabs.h"

#include <functional>

using namespace engine;
using namespace PrefabParts;

namespace
{
// Drawn above the level and below pop-ups (50), notifications (70) and the loading screens.
constexpr int kHudOrder = 10;
constexpr int kMenuOrder = 20;
constexpr int kEndScreenOrder = 30;
constexpr int kRewardOrder = 40;

const Color kOutline{0.05f, 0.15f, 0.35f, 1.0f};
const Color kGreen{0.30f, 0.82f, 0.36f, 1.0f};
const Color kGreenShadow{0.13f, 0.52f, 0.20f, 1.0f};
const Color kAccentShadow{0.78f, 0.49f, 0.06f, 1.0f};
const Color kPill{1.0f, 1.0f, 1.0f, 0.95f};
const Color kLoss{1.0f, 0.45f, 0.40f, 1.0f};
const Color kSoft{0.72f, 0.78f, 0.95f, 1.0f};
const Color kViolet{0.56f, 0.27f, 1.0f, 1.0f};
const Color kVioletShadow{0.44f, 0.15f, 0.79f, 1.0f};

/// A bold white label with a dark outline, readable over the bright scene.
ui::Text* Headline(GameObject& parent, const char* name, Vector2 pos, Vector2 size, float fontSize,
                   std::string text = {}, Color color = Color::White())
{
    ui::Text* t = Label(parent, name, pos, size, fontSize, std::move(text));
    t->color = color;
    t->outlineWidth = 0.3f;
    t->outlineColor = kOutline;
    return t;
}

/// A chunky button: a darker base under a coloured face that shrinks while pressed. Both take
/// touches, so no tap on it reaches the game. Returns the face's button; its label is `label`.
ui::Button* BigButton(GameObject& parent, const char* name, Vector2 pos, Vector2 size, Color face, Color shadow,
                      std::function<void()> onClick, ui::Text** label = nullptr, const char* text = "",
                      float fontSize = 90, Color textColor = Color::White())
{
    const float radius = size.y * 0.3f;
    GameObject* holder = Child(parent, name, pos, size);
    GameObject* base = Child(*holder, "Base", {0, -14}, size);
    Panel(*base, shadow, radius, true);
    GameObject* faceObj = Child(*holder, "Face", {0, 0}, size);
    ui::Button* button = MakePressable(*faceObj, Panel(*faceObj, face, radius, true), std::move(onClick));
    ui::Text* t = Label(*faceObj, "Label", {0, 4}, size, fontSize, text);
    t->color = textColor;
    if (textColor == Color::White())
    {
        t->outlineWidth = 0.3f;
        t->outlineColor = shadow;
    }
    if (label)
    {
        *label = t;
    }
    return button;
}

/// A white pill with the cash icon and an amount label on its right; returns the amount label.
ui::Text* CashPill(GameObject& parent, const char* name, Vector2 pos, Vector2 size, float fontSize,
                   std::string text = {})
{
    GameObject* pill = Child(parent, name, pos, size);
    Panel(*pill, kPill, size.y * 0.5f, true);
    const float iconSize = size.y * 0.72f;
    IconImage(*pill, "Cash", {-size.x * 0.5f + size.y * 0.5f + 6.0f, 0}, iconSize);
    ui::Text* amount =
        Label(*pill, "Amount", {size.y * 0.4f, 0}, {size.x - size.y * 1.1f, size.y}, fontSize, std::move(text));
    amount->color = kPanel;
    return amount;
}

/// One upgrade card: white frame while affordable, a shadowed face in the upgrade's colour (grey
/// when it cannot be bought), the upgrade's label and the price (or "MAX") in a dark pill.
UIUpgradeButton* UpgradeCard(GameObject& parent, UpgradeType type, const char* name, Vector2 pos)
{
    const Vector2 size{320, 300};
    GameObject* card = Child(parent, name, pos, size);
    auto* upgrade = card->AddComponent<UIUpgradeButton>();
    upgrade->Type = type;

    GameObject* fx = Child(*card, "AvailableFX", {0, -4}, {size.x + 28, size.y + 40});
    Panel(*fx, Color{1, 1, 1, 0.9f}, 58, true);
    upgrade->AvailableFX = fx;
    Panel(*Child(*card, "Base", {0, -12}, size), Color{0, 0, 0, 0.3f}, 44, true);
    GameObject* face = Child(*card, "Face", {0, 0}, size);
    ui::Image* image = Panel(*face, Color::White(), 44, true);
    // The face keeps the colour Refresh gives it: the press feedback is the shrink, not a tint.
    ui::Button* button = MakePressable(*face, image, On(upgrade, &UIUpgradeButton::OnClickUpgrade));
    button->targetGraphic = nullptr;
    upgrade->UpgradeBtn = button;
    upgrade->UpgradeBtnImg = image;

    upgrade->TitleText = Headline(*face, "Title", {0, 62}, {290, 140}, 44);
    GameObject* price = Child(*face, "Price", {0, -82}, {268, 100});
    Panel(*price, Color{0.0f, 0.0f, 0.0f, 0.3f}, 50, true);
    upgrade->DefaultOption = price;
    upgrade->CostIcon = &IconImage(*price, "Cash", {-86, 0}, 72)->GetGameObject();
    upgrade->UpgradeAmtText = Headline(*price, "Amount", {34, 0}, {190, 100}, 60);
    GameObject* video = Child(*face, "FreeByVideo", {0, -82}, {268, 100});
    Panel(*video, kViolet, 50, false);
    IconImage(*video, "Play", {-86, 0}, 64);
    Headline(*video, "Label", {34, 0}, {190, 100}, 50, "FREE");
    upgrade->RVOption = video;
    video->SetActive(false);

    // The purchase burst: a ring in the upgrade's colour that grows and fades over the card.
    GameObject* burst = Child(*card, "UpgradeFX", {0, 0}, {size.x, size.x});
    auto* ring = Panel(*burst, Color::White(), size.x * 0.5f, false);
    (void)ring;
    burst->AddComponent<UIUpgradeFX>()->type = type;
    return upgrade;
}

/// The level progress bar: five round tiles on a track whose fill reaches the current one.
UILevelsBar* LevelsBar(GameObject& parent, const char* name, Vector2 pos, float spacing = 190.0f)
{
    GameObject* holder = Child(parent, name, pos, {spacing * 4 + 140, 140});
    auto* bar = holder->AddComponent<UILevelsBar>();
    GameObject* track = Child(*holder, "Track", {0, 0}, {spacing * 4, 30});
    Panel(*track, Color{0, 0, 0, 0.3f}, 15, false);
    GameObject* fill = Child(*track, "Fill", {0, 0}, {spacing * 4, 30});
    ui::Image* fillImage = Panel(*fill, kGreen, 15, false);
    fillImage->type = ui::ImageType::Filled;
    fillImage->fillMethod = ui::FillMethod::Horizontal;
    bar->FillImg = fillImage;
    GameObject* tiles = Child(*holder, "Tiles", {0, 0}, {spacing * 4 + 140, 140});
    bar->LevelsParent = tiles;
    for (int i = 0; i < UILevelsBar::kBlockSize; ++i)
    {
        GameObject* go = Child(*tiles, "Tile", {spacing * (i - 2), 0}, {110, 110});
        auto* tile = go->AddComponent<UILevelProgressTile>();
        GameObject* glow = Child(*go, "CurrentFX", {0, 0}, {150, 150});
        Panel(*glow, Color{1, 1, 1, 0.55f}, 75, false);
        tile->CurrentActiveFX = glow;
        GameObject* bg = Child(*go, "BG", {0, 0}, {110, 110});
        tile->BG = Panel(*bg, Color::White(), 55, false);
        // The current tile is a yellow disc over the background, its number white with an outline.
        GameObject* disc = Child(*go, "Indicator", {0, 0}, {110, 110});
        tile->CurrLevelIndicator = Panel(*disc, kAccent, 55, false);
        tile->MainText = Label(*go, "Number", {0, 2}, {110, 110}, 56, "1");
        tile->MainText->outlineWidth = 0.25f;
        tile->MainText->outlineColor = kOutline;
        tile->BonusLevelImg = IconImage(*go, "Star", {0, 0}, 80, kAccent);
        tile->BossLevelImg = IconImage(*go, "Lock", {0, 0}, 76, kPanel);
        GameObject* done = Child(*go, "CompleteFX", {0, 0}, {110, 110});
        IconImage(*done, "Tick", {0, 0}, 70);
        auto* pop = done->AddComponent<UIComponentEnterAnimator>();
        pop->animType = UIComponentEnterAnimator::AnimType::BigToNormal;
        pop->bigScale = 2.0f;
        tile->LevelCompleteFX = done;
        done->SetActive(false);
    }
    return bar;
}

void BuildMainMenu(GameObject& root)
{
    // The menu first wakes when it is taken from the pool, so the upgrade buttons read the upgrades
    // and the balance when the menu opens, not while the pool fills during start-up.
    root.SetActive(false);
    MakeRoot(root, kMenuOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->openType = UIAnimator::OpenType::Fade;
    anim->fadeInSpeed = 0.25f;
    anim->fadeOutSpeed = 0.2f;
    auto* menu = root.AddComponent<UIMainMenu>();

    menu->LevelText = Headline(root, "Level", {0, 770}, {1000, 170}, 124, "LEVEL 1");
    auto* reader = root.AddComponent<UICurrencyReader>();
    reader->CurrencyID = QAVVirtualStorage::VirtualAssets::VID::Cash;
    reader->Amount = CashPill(root, "Cash", {0, 610}, {420, 120}, 70);

    // The play button breathes gently so the eye finds it; the press shrinks the face inside.
    GameObject* pulse = Child(root, "PlayPulse", {0, -200}, {640, 210});
    auto* breathe = pulse->AddComponent<UIComponentAnimator>();
    breathe->animType = UIComponentAnimator::AnimType::Continuous;
    breathe->contAnimType = UIComponentAnimator::ContinuousAnimType::SinScale;
    breathe->ScaleFactor = 1.05f;
    breathe->animSpeed = UIComponentAnimator::AnimSpeed::Slow;
    // Settings, top right; the rate button, top left (the game's store page in the browser).
    GameObject* gear = Child(root, "SettingsButton", {420, 850}, {150, 150});
    // Their dark discs cannot darken: a press greys the pale icon on top.
    TintOnPress(
        *MakePressable(*gear, Panel(*gear, Color{0, 0, 0, 0.25f}, 75, true), On(menu, &UIMainMenu::OpenSettingsMenu)),
        IconImage(*gear, "Gear", {0, 0}, 100));
    auto* helpers = root.AddComponent<GenericHelperMethods>();
    GameObject* rate = Child(root, "RateButton", {-420, 850}, {150, 150});
    TintOnPress(*MakePressable(*rate, Panel(*rate, Color{0, 0, 0, 0.25f}, 75, true),
                               On(helpers, &GenericHelperMethods::OpenGameLinkToRate)),
                IconImage(*rate, "Star", {0, 0}, 100, kAccent));
    // The games service's views, under them: the leaderboard (a podium) and the achievements (a medal);
    // a press greys the podium's top step and the medal.
    GameObject* board = Child(root, "LeaderboardButton", {-420, 680}, {150, 150});
    ui::Button* boardButton = MakePressable(*board, Panel(*board, Color{0, 0, 0, 0.25f}, 75, true),
                                            On(helpers, &GenericHelperMethods::ShowLeaderboards));
    Panel(*Child(*board, "Second", {-30, -14}, {28, 44}), Color::White(), 6, false);
    TintOnPress(*boardButton, Panel(*Child(*board, "First", {0, -4}, {28, 64}), kAccent, 6, false));
    Panel(*Child(*board, "Third", {30, -22}, {28, 28}), Color::White(), 6, false);
    GameObject* medals = Child(root, "AchievementsButton", {420, 680}, {150, 150});
    ui::Button* medalsButton = MakePressable(*medals, Panel(*medals, Color{0, 0, 0, 0.25f}, 75, true),
                                             On(helpers, &GenericHelperMethods::ShowAchievements));
    TintOnPress(*medalsButton, Panel(*Child(*medals, "Medal", {0, 0}, {96, 96}), kAccent, 48, false));
    IconImage(*medals, "Star", {0, 0}, 70);

    BigButton(*pulse, "PlayButton", {0, 0}, {640, 210}, kGreen, kGreenShadow, On(menu, &UIMainMenu::PlayGame), nullptr,
              "PLAY", 130);

    GameObject* row = Child(root, "Upgrades", {0, -700}, {1040, 340});
    menu->upgradeButtons = {
        UpgradeCard(*row, UpgradeType::CharactersStart, "Upgrade_CharactersStart", {-345, 0}),
        UpgradeCard(*row, UpgradeType::RocketCapacity, "Upgrade_RocketCapacity", {0, 0}),
        UpgradeCard(*row, UpgradeType::Earnings, "Upgrade_Earnings", {345, 0}),
    };
}

void BuildMainGame(GameObject& root)
{
    MakeRoot(root, kHudOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->openType = UIAnimator::OpenType::Fade;
    anim->fadeInSpeed = 0.2f;
    anim->fadeOutSpeed = 0.2f;
    auto* display = root.AddComponent<UIMainGame>();

    // The flash covers the screen but never takes touches: the path is drawn through it.
    GameObject* flash = Child(root, "FXPanel", {0, 0}, {0, 0});
    flash->GetComponent<ui::RectTransform>()->StretchToParent();
    display->FXPanel = Panel(*flash, Color{1.0f, 0.15f, 0.1f, 0.45f}, 0, false);
    display->FXPanelCG = flash->AddComponent<ui::CanvasGroup>();
    display->FXPanelCG->blocksRaycasts = false;
    display->FXPanelCG->interactable = false;

    // The top strip only: the bar across the top, the level and the score on either side below it,
    // leaving the middle free for the rocket the camera keeps near the top of the view.
    LevelsBar(root, "LevelsBar", {0, 860});
    display->LevelText = Headline(root, "Level", {-300, 725}, {420, 100}, 62, "LEVEL 1");
    GameObject* scores = Child(root, "Scores", {300, 725}, {400, 110});
    display->ScoreText = CashPill(*scores, "Score", {0, 0}, {400, 110}, 70, "0");
    display->ScoresObj = scores;

    // The hand that traces the path on the first levels; it never takes a touch.
    GameObject* hand = Child(root, "TutorialHand", {0, 0}, {180, 180});
    IconImage(*hand, "PointingHand", {30, -60}, 180);
    display->TutorialHand = hand;
    hand->SetActive(false);
}

/// One flying cash icon: no canvas of its own, it flies inside the screen it is given to.
void BuildCashDynamic(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::UI));
    root.AddComponent<PoolItem>()->minCount = 40;
    root.AddComponent<ui::RectTransform>()->sizeDelta = {84, 84};
    auto* image = root.AddComponent<ui::Image>();
    image->texture = ui::Icons::MakeTexture("Cash", 96);
    image->raycastTarget = false;
    root.AddComponent<UICoinDynamic>();
}

/// Floating text such as the final multiplier: big, golden, rising and fading.
void BuildImpactText(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::UI));
    root.AddComponent<PoolItem>()->minCount = 2;
    root.AddComponent<ui::RectTransform>()->sizeDelta = {700, 200};
    auto* text = root.AddComponent<UIDynamicRichText>();
    text->cg = root.AddComponent<ui::CanvasGroup>();
    text->cg->blocksRaycasts = false;
    text->MainText = Headline(root, "Main", {0, 30}, {700, 150}, 100, "", kAccent);
    text->SecText = Headline(root, "Sec", {0, -70}, {700, 60}, 35);
    text->fadeOutUpAndReturn = false; // the multiplier stays until the display closes
}

/// The score screen: title, the cash icon over the amount, a new-best mark, NEXT and RETRY.
void BuildScoreCoins(GameObject& root)
{
    MakeRoot(root, kEndScreenOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {900, 1060});
    auto* panel = root.AddComponent<UIScoreCoins>();

    panel->ScoreText = Headline(box, "Title", {0, 380}, {840, 220}, 92);
    GameObject* best = Child(box, "NewBest", {0, 560}, {420, 100});
    Panel(*best, kAccent, 50, true);
    Label(*best, "Label", {0, 2}, {420, 100}, 56, "NEW BEST!")->color = kPanel;
    panel->NewHighScoreFX = best;
    GameObject* rays = Child(box, "BurstFX", {0, 90}, {620, 620});
    auto* spin = rays->AddComponent<UIComponentAnimator>();
    spin->animType = UIComponentAnimator::AnimType::Continuous;
    spin->contAnimType = UIComponentAnimator::ContinuousAnimType::RotateLeft;
    IconImage(*rays, "Star", {0, 0}, 620, Color{1.0f, 0.85f, 0.3f, 0.25f});
    panel->CoinsBurstFX = rays;
    IconImage(box, "Cash", {0, 160}, 150);
    panel->CoinsText = Headline(box, "Amount", {0, 10}, {840, 150}, 120, "", kAccent);

    // The balance the icons fly into, above the panel.
    auto* reader = root.AddComponent<UICurrencyReader>();
    reader->CurrencyID = QAVVirtualStorage::VirtualAssets::VID::Cash;
    reader->Amount = CashPill(root, "Balance", {0, 820}, {440, 130}, 76);
    panel->VCUI = &reader->Amount->GetTransform().GetParent()->GetGameObject();

    // The video offer: a violet button with the multiplier and a ring that empties.
    GameObject* offer = Child(root, "RVOffer", {0, -700}, {560, 150});
    ui::Text* offerLabel = nullptr;
    BigButton(*offer, "Button", {0, 0}, {560, 150}, kViolet, kVioletShadow,
              On<UICoinsPanel>(panel, &UICoinsPanel::OnRVClick), &offerLabel, "2X", 90);
    panel->RVMsg = offerLabel;
    IconImage(*offer, "Play", {-200, 4}, 80);
    // The time left: a white bar under the label that shrinks to nothing.
    GameObject* timeLeft = Child(*offer, "TimeLeft", {0, -48}, {440, 16});
    Panel(*timeLeft, Color{0, 0, 0, 0.25f}, 8, false);
    GameObject* timeFill = Child(*timeLeft, "Fill", {0, 0}, {440, 16});
    panel->RVFiller = Panel(*timeFill, Color::White(), 8, false);
    panel->RVFiller->type = ui::ImageType::Filled;
    panel->RVFiller->fillMethod = ui::FillMethod::Horizontal;
    panel->RVObj = offer;
    offer->SetActive(false);

    BigButton(box, "NextButton", {0, -210}, {600, 170}, kGreen, kGreenShadow, On(panel, &UIScoreCoins::NextLevel),
              nullptr, "NEXT", 100);
    BigButton(box, "RetryButton", {0, -410}, {400, 110}, kAccent, kAccentShadow, On(panel, &UIScoreCoins::RestartLevel),
              nullptr, "RETRY", 60, kPanel);
    panel->ResetToDefaults(); // labels hidden until the first Init
}

/// The retry screen: the loss, and one big button labelled with the text it is given.
void BuildGameOver(GameObject& root)
{
    MakeRoot(root, kEndScreenOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {860, 660});
    auto* screen = root.AddComponent<UIGameOver>();

    Headline(box, "Title", {0, 190}, {800, 130}, 96, "LEVEL FAILED", kLoss);
    Label(box, "Info", {0, 70}, {800, 80}, 48, "No runners left")->color = kSoft;
    ui::Text* label = nullptr;
    BigButton(box, "RetryButton", {0, -150}, {560, 170}, kAccent, kAccentShadow, On(screen, &UIGameOver::RestartGame),
              &label, "RETRY", 96, kPanel);
    screen->MsgText = label;
}

/// The reward burst: the amount in big golden digits over spinning rays, the balance at the top
/// that the icons fly into; a tap anywhere closes it.
void BuildVirtualCurrencyReward(GameObject& root)
{
    MakeRoot(root, kRewardOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->openType = UIAnimator::OpenType::Fade;
    anim->fadeInSpeed = 0.2f;
    anim->fadeOutSpeed = 0.25f;
    auto* reward = root.AddComponent<UIVirtualCurrencyReward>();
    reward->canvas = root.GetComponent<ui::Canvas>();

    GameObject* bg = Child(root, "TapToClose", {0, 0}, {0, 0});
    bg->GetComponent<ui::RectTransform>()->StretchToParent();
    MakeTapArea(*bg, Panel(*bg, kDim, 0, true), On(reward, &UIVirtualCurrencyReward::ReturnObj));

    GameObject* burst = Child(root, "BurstFX", {0, 80}, {900, 900});
    auto* spin = burst->AddComponent<UIComponentAnimator>();
    spin->animType = UIComponentAnimator::AnimType::Continuous;
    spin->contAnimType = UIComponentAnimator::ContinuousAnimType::RotateLeft;
    IconImage(*burst, "Star", {0, 0}, 900, Color{1.0f, 0.85f, 0.3f, 0.35f});
    auto* pop = burst->AddComponent<UIComponentEnterAnimator>();
    pop->animType = UIComponentEnterAnimator::AnimType::SmallToNormal;
    pop->smallScale = 0.2f;
    pop->animSpeed = UIComponentEnterAnimator::AnimSpeed::Fast;
    reward->BurstFX = burst;

    Headline(root, "Title", {0, 380}, {1000, 140}, 96, "REWARD!");
    reward->AmountIcon = IconImage(root, "Cash", {0, 170}, 220);
    reward->AmountText = Headline(root, "Amount", {0, -20}, {1000, 200}, 170, "+0", kAccent);
    Label(root, "Hint", {0, -700}, {1000, 90}, 48, "TAP TO CONTINUE")->color = kSoft;
    reward->BalanceText = CashPill(root, "Balance", {0, 800}, {460, 130}, 76, "0");
    if (Transform* pillIcon = root.GetTransform().Find("Balance/Cash"))
    {
        reward->BalanceIcon = pillIcon->GetGameObject().GetComponent<ui::Image>();
    }
    reward->CashIcon = reward->AmountIcon->texture;
    reward->GemIcon = ui::Icons::MakeTexture("Gem", 256);
}

/// The rewarded-video offer: "+amount", a ring emptying over the offer's time, WATCH and skip.
void BuildWatchRewardedVideo(GameObject& root)
{
    MakeRoot(root, kRewardOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {860, 1000});
    auto* offer = root.AddComponent<UIWatchRewardedVideo>();

    Headline(box, "Title", {0, 380}, {800, 120}, 84, "FREE REWARD");
    GameObject* play = Child(box, "Play", {0, 170}, {220, 220});
    Panel(*play, kViolet, 110, false);
    IconImage(*play, "Play", {10, 0}, 120);
    // The time left: a bar that empties over the offer's time.
    GameObject* timeLeft = Child(box, "TimeLeft", {0, 20}, {460, 28});
    Panel(*timeLeft, Color{0, 0, 0, 0.35f}, 14, false);
    GameObject* fill = Child(*timeLeft, "Fill", {0, 0}, {460, 28});
    offer->FillerImage = Panel(*fill, kGreen, 14, false);
    offer->FillerImage->type = ui::ImageType::Filled;
    offer->FillerImage->fillMethod = ui::FillMethod::Horizontal;
    offer->RewardText = Headline(box, "Reward", {0, -100}, {800, 130}, 110, "+0", kAccent);
    BigButton(box, "WatchButton", {0, -270}, {520, 150}, kGreen, kGreenShadow,
              On(offer, &UIWatchRewardedVideo::WatchAd), nullptr, "WATCH", 84);
    GameObject* skip = Child(box, "SkipButton", {0, -420}, {360, 80}); // clear of WATCH's base
    // A text link: its hit box is clear, so the press feedback is the shrink alone.
    MakePressable(*skip, Panel(*skip, Color{0, 0, 0, 0.0f}, 0, true), On(offer, &UIWatchRewardedVideo::Skip))
        ->targetGraphic = nullptr;
    Label(*skip, "Label", {0, 0}, {360, 80}, 46, "No thanks")->color = kSoft;
}

/// A level-complete panel: the level's name, the level bar, NEXT after 1 s and REPLAY after 2 s.
void BuildLevelComplete(GameObject& root)
{
    MakeRoot(root, kEndScreenOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::FromTop;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {960, 1000});
    auto* panel = root.AddComponent<UILevelComplete>();
    Headline(box, "Title", {0, 380}, {900, 130}, 96, "WELL DONE!", kAccent);
    panel->LevelText = Headline(box, "Level", {0, 250}, {900, 100}, 64);
    // Closer tiles, so the enlarged current one stays inside the panel.
    panel->m_UILevelBar = LevelsBar(box, "LevelsBar", {0, 70}, 165.0f);
    IconImage(box, "Cash", {-150, -90}, 110);
    panel->ScoreText = Headline(box, "Score", {60, -90}, {400, 130}, 100, "0");
    ui::Button* next = BigButton(box, "NextButton", {0, -260}, {560, 160}, kGreen, kGreenShadow,
                                 On(panel, &UILevelComplete::LoadNextLevel), nullptr, "NEXT", 96);
    panel->m_TapToContinueButton = &next->GetTransform().GetParent()->GetGameObject();
    ui::Button* again = BigButton(box, "ReplayButton", {0, -420}, {380, 110}, kAccent, kAccentShadow,
                                  On(panel, &UILevelComplete::ReplayLevel), nullptr, "REPLAY", 60, kPanel);
    panel->m_PlayAgainButton = &again->GetTransform().GetParent()->GetGameObject();
}

/// A collect pop-up: the earnings, COLLECT, and the doubling offer (violet, or grey without a video).
void BuildCollectPopUp(GameObject& root)
{
    MakeRoot(root, kEndScreenOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {900, 1000});
    auto* popup = root.AddComponent<UICollectPopUp>();
    Headline(box, "Title", {0, 390}, {840, 120}, 90, "GREAT RUN!");
    GameObject* best = Child(box, "BestScoreFX", {0, 270}, {420, 90});
    Panel(*best, kAccent, 45, false);
    Label(*best, "Label", {0, 2}, {420, 90}, 52, "NEW BEST!")->color = kPanel;
    popup->bestScoreFX = best;
    GameObject* burst = Child(box, "BurstFX", {0, 90}, {400, 400});
    IconImage(*burst, "Star", {0, 0}, 400, Color{1.0f, 0.85f, 0.3f, 0.5f});
    auto* pop = burst->AddComponent<UIComponentEnterAnimator>();
    pop->animType = UIComponentEnterAnimator::AnimType::BigToNormal;
    pop->bigScale = 0.3f;
    popup->burstFX = burst;
    burst->SetActive(false);
    popup->EarningsText = Headline(box, "Earnings", {0, 90}, {840, 160}, 130, "$ 0", kAccent);

    GameObject* dbl = Child(box, "DoubleButton", {0, -130}, {620, 170});
    GameObject* shadow = Child(*dbl, "Shadow", {0, -14}, {620, 170});
    popup->DoubleBGShad = Panel(*shadow, kVioletShadow, 51, true);
    GameObject* face = Child(*dbl, "Face", {0, 0}, {620, 170});
    popup->DoubleBG = Panel(*face, kViolet, 51, true);
    MakePressable(*face, popup->DoubleBG.Get(), On(popup, &UICollectPopUp::DoubleCollect))->targetGraphic = nullptr;
    popup->DoubleMoneyText = Headline(*face, "Mult", {-200, 0}, {180, 150}, 80, "2X");
    popup->DoubleEarningsText = Headline(*face, "Amount", {80, 0}, {400, 150}, 70, "$ 0");
    BigButton(box, "CollectButton", {0, -350}, {460, 140}, kGreen, kGreenShadow, On(popup, &UICollectPopUp::Collect),
              nullptr, "COLLECT", 80);
}

/// A continue-or-skip menu: CONTINUE with a video over a ring that empties in 5 s, "No thanks".
void BuildContinueGameMenu(GameObject& root)
{
    MakeRoot(root, kEndScreenOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->animType = UIAnimator::AnimationType::ScaleSmalToBig;
    anim->smoothingCurveType = Ease::OutBack;
    GameObject& box = ScreenFrame(root, *anim, {860, 900});
    auto* menu = root.AddComponent<UIContinueGameMenu>();
    Headline(box, "Title", {0, 330}, {800, 120}, 90, "CONTINUE?");
    GameObject* play = Child(box, "Play", {0, 120}, {240, 240});
    Panel(*play, kViolet, 120, false);
    IconImage(*play, "Play", {10, 0}, 130);
    GameObject* timeLeft = Child(box, "TimeLeft", {0, -40}, {460, 28});
    Panel(*timeLeft, Color{0, 0, 0, 0.35f}, 14, false);
    GameObject* fill = Child(*timeLeft, "Fill", {0, 0}, {460, 28});
    menu->FillerImg = Panel(*fill, kGreen, 14, false);
    menu->FillerImg->type = ui::ImageType::Filled;
    menu->FillerImg->fillMethod = ui::FillMethod::Horizontal;
    BigButton(box, "ContinueButton", {0, -190}, {560, 150}, kViolet, kVioletShadow,
              On(menu, &UIContinueGameMenu::OnContinue), nullptr, "CONTINUE", 80);
    GameObject* skip = Child(box, "NoThanks", {0, -340}, {360, 90});
    MakePressable(*skip, Panel(*skip, Color{0, 0, 0, 0.0f}, 0, true), On(menu, &UIContinueGameMenu::OnSkip))
        ->targetGraphic = nullptr; // a text link: the shrink is its feedback
    Label(*skip, "Label", {0, 0}, {360, 90}, 48, "No thanks")->color = kSoft;
    menu->NoThanksBtnObj = skip;
}

/// A resume countdown: RESUME, then 3, 2, 1 in huge digits.
void BuildResumeGame(GameObject& root)
{
    MakeRoot(root, kEndScreenOrder, 1);
    auto* anim = root.AddComponent<UIAnimator>();
    anim->openType = UIAnimator::OpenType::Fade;
    anim->fadeInSpeed = 0.2f;
    anim->fadeOutSpeed = 0.2f;
    GameObject* bg = Child(root, "Dim", {0, 0}, {0, 0});
    bg->GetComponent<ui::RectTransform>()->StretchToParent();
    Panel(*bg, kDim, 0, true);
    auto* resume = root.AddComponent<UIResumeGame>();
    Headline(root, "Title", {0, 420}, {1000, 150}, 110, "PAUSED");
    ui::Button* button = BigButton(root, "ResumeButton", {0, 0}, {600, 190}, kGreen, kGreenShadow,
                                   On(resume, &UIResumeGame::ResumeGame), nullptr, "RESUME", 110);
    resume->ResumeButtonObj = &button->GetTransform().GetParent()->GetGameObject();
    GameObject* countdown = Child(root, "CountDown", {0, 0}, {600, 400});
    resume->CountdownText = Headline(*countdown, "Digits", {0, 0}, {600, 400}, 360, "3", kAccent);
    resume->CountDownObj = countdown;
    countdown->SetActive(false);
}

constexpr UiPrefabEntry kEntries[] = {
    {"UI_MainMenu", BuildMainMenu},
    {"UI_MainGame", BuildMainGame},
    {"UI_ScoreCoins", BuildScoreCoins},
    {"UI_GameOver", BuildGameOver},
    {"UI_CashDynamic", BuildCashDynamic},
    {"UI_ImpactText", BuildImpactText},
    {"UI_VirtualCurrencyReward", BuildVirtualCurrencyReward},
    {"UI_WatchRewardedVideo", BuildWatchRewardedVideo},
    {"UI_LevelComplete", BuildLevelComplete},
    {"UI_CollectPopUp", BuildCollectPopUp},
    {"UI_ContinueGameMenu", BuildContinueGameMenu},
    {"UI_ResumeGame", BuildResumeGame},
};
} // namespace

std::vector<std::string> PlayScreenPaths() { return UiPrefabPathsOf(kEntries); }

void RegisterPlayScreens(ObjectPool& pool) { RegisterUiPrefabEntries(pool, kEntries); }
