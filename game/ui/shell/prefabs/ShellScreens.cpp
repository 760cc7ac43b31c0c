/*
 * Assembles the object trees of the shell screens from shared parts. A builder receives a root,
 * sets its drawing order with MakeRoot, adds the controlling component and then creates the
 * widgets, writing them into that component's fields and binding buttons to its methods. The
 * components test many of these fields before use, so a forgotten assignment tends to show as a
 * part that never updates. The table at the end ties each pool path to its builder and feeds both
 * public functions.
 */
#include "game/ui/shell/prefabs/ShellScreens.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/prefabs/PrefabParts.h"
#include "game/ui/prefabs/UiPrefabs.h"
#include "game/ui/shell/UICheatMenu.h"
#include "game/ui/shell/UIControlHint.h"
#include "game/ui/shell/UIOfflineGemsMenu.h"
#include "game/ui/shell/UIOfflineGemsRewardMenu.h"
#include "game/ui/shell/UISettingsMenu.h"
#include "game/ui/shell/UITapHint.h"
#include "game/ui/shell/UITutorial.h"
#include "game/ui/shell/UITutorialHelper.h"
#include "game/ui/shell/prefabs/ScreenLook.h"

using namespace engine;
using namespace PrefabParts;
using namespace ScreenLook;

namespace
{
// Above the play screens (10-30), the menus below pop-ups (50) and notifications (70); the debug
// menu above them all, so it can be used over anything it opens beneath.
constexpr int kHintOrder = 12;
// Shared by the settings screen and both offline screens, so the number alone does not rank these
// three against each other.
constexpr int kMenuOrder = 40;
// Puts the tutorial over the menus at 40 while keeping it under pop-ups at 50.
constexpr int kTutorialOrder = 45;
// A step has to catch touches over pop-ups (50), yet stays beneath notifications (70).
constexpr int kStepOrder = 55;
constexpr int kDebugOrder = 80;

/// One state of a switch: a face in `face` with an icon and ON or OFF.
GameObject* SwitchFace(GameObject& parent, const char* name, Color face, const char* icon, const char* text)
{
    // Same place and size as the button that holds it, so the On and Off faces cover each other
    // exactly and just one should be active at a time.
    GameObject* go = Child(parent, name, {0, 0}, {300, 130});
    Panel(*go, face, 40, false);
    // The icon spans x -126 to -34 and the label -35 to 135, both inside the face's -150 to 150.
    IconImage(*go, icon, {-80, 0}, 92);
    Headline(*go, "Label", {50, 2}, {170, 130}, 64, text);
    return go;
}

/// A settings row: a card with the title on the left and a switch on the right whose two faces
/// are returned in `on` and `off`.
void SwitchRow(GameObject& box, const char* name, const char* title, float y, std::function<void()> onClick,
               GameObject** on, GameObject** off, const char* iconOn, const char* iconOff)
{
    // In a card reaching from -380 to 380, the title takes -370 to -10 and the switch 40 to 340.
    GameObject* row = Card(box, name, {0, y}, {760, 210});
    Headline(*row, "Title", {-190, 0}, {360, 120}, 66, title);
    GameObject* holder = Child(*row, "Switch", {190, 0}, {300, 130});
    Panel(*Child(*holder, "Base", {0, -10}, {300, 130}), kShadow, 40, false);
    GameObject* button = Child(*holder, "Face", {0, 0}, {300, 130});
    // A fully transparent panel serves as the touch area, so presses land on the same object
    // whichever face is showing.
    ui::Image* hit = Panel(*button, Color{1, 1, 1, 0}, 40, true);
    // No target graphic is kept, since the button's own image is invisible and the two faces carry
    // the look.
    MakePressable(*button, hit, std::move(onClick))->targetGraphic = nullptr;
    *on = SwitchFace(*button, "On", kOn, iconOn, "ON");
    *off = SwitchFace(*button, "Off", kOff, iconOff, "OFF");
}

// Both faces of each switch are left active here; Initialize must run after the build to show the
// one that matches the stored preference and to hide the privacy button.
void BuildSettingsMenu(GameObject& root)
{
    MakeRoot(root, kMenuOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {880, 1080});
    // Added before the widgets because the click bindings below need the component's pointer.
    auto* menu = root.AddComponent<UISettingsMenu>();

    Headline(box, "Title", {0, 410}, {800, 150}, 104, "SETTINGS");
    GameObject *on = nullptr, *off = nullptr;
    SwitchRow(box, "Sound", "SOUND", 200, On(menu, &UISettingsMenu::SetSoundOnOff), &on, &off, "SoundOn", "SoundOff");
    // The sound fields hold images, unlike the vibration ones, so the image that Panel put on each
    // face is fetched.
    menu->VolumeOn = on->GetComponent<ui::Image>();
    menu->VolumeOff = off->GetComponent<ui::Image>();
    // Overwrites on and off, so the sound faces have to be stored before this call.
    SwitchRow(box, "Vibration", "VIBRATE", -40, On(menu, &UISettingsMenu::ToggleVibrate), &on, &off, "VibrationOn",
              "VibrationOff");
    menu->VibrateOn = on;
    menu->VibrateOff = off;

    // Nearly the same spot as the debug button (y -240 against -250), so the two are not meant to
    // be visible together.
    GameObject* privacy = Child(box, "PrivacyButton", {0, -240}, {400, 100});
    Panel(*privacy, kCard, 30, true);
    Label(*privacy, "Label", {0, 0}, {400, 100}, 40, "PRIVACY");
    menu->GPDRButtonObj = privacy;
    ui::Button* debug = BigButton(box, "DebugButton", {0, -250}, {520, 110}, kCard, ScreenLook::kPanel, "DEBUG MENU",
                                  On(menu, &UISettingsMenu::LoadCheatMenu), kSoftText);
    // BigButton returns the face; its parent is the holder, and hiding that takes base, shadow and
    // label along.
    menu->CheatMenuObj = &debug->GetGameObject().GetTransform().GetParent()->GetGameObject();
    menu->DebugCohortsObj = menu->CheatMenuObj;
    BigButton(box, "DoneButton", {0, -420}, {520, 150}, kGreen, kGreenBase, "DONE",
              On(menu, &UISettingsMenu::CloseMenu));
    // Goes through the same method as DONE, so pressing both still closes the menu once.
    CloseButton(box, {380, 480}, On(menu, &UISettingsMenu::CloseMenu));
}

/// A text entry: a rounded white field with a placeholder; returns the field.
ui::InputField* Entry(GameObject& parent, const char* name, Vector2 pos, Vector2 size, const char* placeholder)
{
    GameObject* go = Child(parent, name, pos, size);
    auto* image = Panel(*go, Color{1, 1, 1, 0.95f}, 24, true);
    auto* field = go->AddComponent<ui::InputField>();
    field->targetGraphic = image;
    // Twelve characters leave room for any 32-bit number: "-2147483648" has eleven.
    field->characterLimit = 12;
    // Text and placeholder are both 30 narrower than the field, a margin of 15 on each side: a 340
    // wide field leaves 310.
    field->textComponent = Label(*go, "Text", {0, 0}, size - Vector2{30, 0}, 48);
    field->textComponent->color = ScreenLook::kPanel;
    field->placeholder = Label(*go, "Placeholder", {0, 0}, size - Vector2{30, 0}, 40, placeholder);
    field->placeholder->color = Color{0.45f, 0.48f, 0.56f, 1.0f};
    field->placeholder->bold = false;
    return field;
}

/// A debug row: a title, an entry and a SET button that submits the entry to `apply`.
ui::InputField* DebugRow(GameObject& box, UICheatMenu* menu, const char* name, const char* title, float y,
                         const char* button, void (UICheatMenu::*apply)(const std::string&))
{
    // Across the card's -450 to 450, the title takes -440 to -160, the entry -130 to 210 and the
    // button 235 to 425. Changing one width means checking its neighbours.
    GameObject* row = Card(box, name, {0, y}, {900, 140});
    Headline(*row, "Title", {-300, 0}, {280, 100}, 44, title);
    ui::InputField* field = Entry(*row, "Entry", {40, 0}, {340, 100}, "number");
    // The function below outlives this call inside the field and the button, so it holds Refs and
    // tests them when it runs.
    Ref<UICheatMenu> self(menu);
    Ref<ui::InputField> entry(field);
    auto submit = [self, entry, apply]
    {
        if (self && entry)
        {
            (self.Get()->*apply)(entry->GetText());
        }
    };
    // The event's text is ignored: submit reads the field itself, so confirming the entry and
    // pressing the button take the same path with the same value.
    field->onSubmit.Subscribe([submit](const std::string&) { submit(); });
    BigButton(*row, "Apply", {330, 4}, {190, 100}, kYellow, kYellowBase, button, submit, ScreenLook::kPanel);
    return field;
}

// Uses the highest order here, because screens opened from its list must appear beneath it and
// leave it usable.
void BuildCheatMenu(GameObject& root)
{
    MakeRoot(root, kDebugOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {1000, 1800});
    auto* menu = root.AddComponent<UICheatMenu>();

    Headline(box, "Title", {0, 800}, {800, 130}, 90, "DEBUG");
    CloseButton(box, {430, 820}, On(menu, &UICheatMenu::CloseMenu));
    // Rows are 160 apart and 140 high, leaving gaps of 20. Each passes the method that receives
    // its entry as text, so parsing is left to the menu.
    menu->highscoreField = DebugRow(box, menu, "HighScore", "HIGH SCORE", 640, "SET", &UICheatMenu::SetHighscore);
    menu->currencyField = DebugRow(box, menu, "Cash", "CASH", 480, "SET", &UICheatMenu::SetCurrency);
    menu->levelField = DebugRow(box, menu, "Level", "LEVEL", 320, "GO", &UICheatMenu::JumpToLevel);
    menu->StatusText = Label(box, "Status", {0, 215}, {900, 60}, 36);
    menu->StatusText->color = kSoftText;
    menu->StatusText->bold = false;

    Headline(box, "ScreensTitle", {0, 140}, {900, 80}, 52, "OPEN A SCREEN");
    // Three columns need 3 x 300 + 2 x 18 = 936 of the 960 width. Nine rows need 9 x 84 + 8 x 18 =
    // 900 of the 940 height, so 27 cells fit and a tenth row would run over.
    GameObject* list = Child(box, "Screens", {0, -380}, {960, 940});
    auto* grid = list->AddComponent<ui::GridLayout>();
    grid->cellSize = {300, 84};
    grid->spacing = {18, 18};
    grid->fixedColumnCount = 3;
    // The grid is handed over empty; this builder adds no screen buttons to it.
    menu->ScreenList = list;
}

// The rate appears twice, as the large headline and in the upgrade card; ProcessUIStuff writes
// both, so the zeros given here last just until the menu is initialized.
void BuildOfflineGemsMenu(GameObject& root)
{
    MakeRoot(root, kMenuOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {880, 1080});
    auto* menu = root.AddComponent<UIOfflineGemsMenu>();

    Headline(box, "Title", {0, 430}, {820, 120}, 72, "OFFLINE EARNINGS");
    Label(box, "Info", {0, 330}, {800, 70}, 38, "Gems you earn while you are away")->color = kSoftText;
    GameObject* glow = Child(box, "Indicator", {0, 110}, {560, 300});
    // A radius of 150 is half the height of 300, which rounds the ends fully. Created before the
    // gem and the rate so that it lies behind them.
    Panel(*glow, Color{kGem.r, kGem.g, kGem.b, 0.35f}, 150, false);
    // The group sits on the glow alone. Gem and rate are children of the box, so the pulse fades
    // the glow and leaves them fully visible.
    menu->CurrentIndicator = glow->AddComponent<ui::CanvasGroup>();
    IconImage(box, "Gem", {-150, 110}, 170);
    menu->CurrentGemsPerHourText = Headline(box, "Rate", {90, 120}, {300, 200}, 150, "0");
    Label(box, "PerHour", {0, -40}, {600, 80}, 48, "PER HOUR")->color = kSoftText;

    GameObject* upgrade = Card(box, "Upgrade", {0, -210}, {760, 170});
    menu->UpgradeObj = upgrade;
    menu->UpgradeCurrentGPH = Headline(*upgrade, "Current", {-250, 0}, {180, 120}, 64, "0");
    Headline(*upgrade, "Arrow", {-140, 0}, {80, 120}, 64, ">");
    menu->UpgradeNextGPH = Headline(*upgrade, "Next", {-40, 0}, {160, 120}, 64, "0", kGem);
    ui::Button* up = BigButton(*upgrade, "UpgradeButton", {210, 4}, {290, 96}, kYellow, kYellowBase, "UPGRADE",
                               On(menu, &UIOfflineGemsMenu::Upgrade), ScreenLook::kPanel);
    // The holder again, not the face, so that the whole upgrade button can be switched as one.
    menu->CostObj = &up->GetGameObject().GetTransform().GetParent()->GetGameObject();
    // Relies on BigButton naming its text "Label" directly under the face. The result is used
    // unchecked, so renaming it there breaks this line.
    menu->UpgradeCostText = up->GetGameObject().GetTransform().Find("Label")->GetGameObject().GetComponent<ui::Text>();
    GameObject* max = Child(box, "Max", {0, -325}, {400, 60});
    Label(*max, "Label", {0, 0}, {400, 70}, 40, "HIGHEST RATE")->color = kSoftText;
    menu->MaxObj = max;
    max->SetActive(false); // shown by whoever knows the rate cannot grow
    BigButton(box, "DoneButton", {0, -430}, {520, 140}, kGreen, kGreenBase, "DONE",
              On(menu, &UIOfflineGemsMenu::CloseMenu));
}

// Collect button and collected amount share one place; the controller's Initialize and
// CollectReward decide which of the two is visible.
void BuildOfflineGemsRewardMenu(GameObject& root)
{
    MakeRoot(root, kMenuOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {880, 1000});
    auto* menu = root.AddComponent<UIOfflineGemsRewardMenu>();

    // At 640 wide the title ends at x 320, and the close button begins at 380 - 55 = 325.
    Headline(box, "Title", {0, 400}, {640, 130}, 68, "WELCOME BACK!"); // clear of the close button
    Label(box, "Info", {0, 300}, {800, 70}, 40, "While you were away you earned")->color = kSoftText;
    GameObject* glow = Child(box, "Glow", {0, 80}, {420, 320});
    Panel(*glow, Color{kGem.r, kGem.g, kGem.b, 0.3f}, 160, false);
    menu->VCImg = IconImage(box, "Gem", {0, 120}, 200);
    menu->GemsEarnedText = Headline(box, "Amount", {0, -50}, {700, 170}, 140, "0", kGem);

    ui::Button* collect = BigButton(box, "CollectButton", {0, -290}, {560, 170}, kGreen, kGreenBase, "COLLECT",
                                    On(menu, &UIOfflineGemsRewardMenu::CollectReward));
    // CollectReward hides this object; taking the face alone would leave the base and shadow on
    // screen.
    menu->CollectObj = &collect->GetGameObject().GetTransform().GetParent()->GetGameObject();
    // Same position and size as the collect button, so the amount appears exactly where the player
    // pressed.
    GameObject* after = Child(box, "AfterCollect", {0, -290}, {560, 170});
    menu->AfterCollectAmtDisplayText = Headline(*after, "Amount", {0, 0}, {560, 170}, 110, "+0", kYellow);
    menu->AfterAmtObj = after;
    // Starts hidden to match the state Initialize sets, so the two never overlap before it runs.
    after->SetActive(false);
    CloseButton(box, {380, 440}, On(menu, &UIOfflineGemsRewardMenu::CloseMenu));
}

// The picture has no texture when built; UITutorial assigns it once the clip is prepared.
void BuildTutorial(GameObject& root)
{
    MakeRoot(root, kTutorialOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {880, 1360});
    auto* tutorial = root.AddComponent<UITutorial>();

    Headline(box, "Title", {0, 570}, {820, 130}, 96, "HOW TO PLAY");
    // The white card is 40 larger than the picture each way, which leaves a frame of 20 around it.
    GameObject* frame = Card(box, "Clip", {0, 60}, {620, 800}, Color::White());
    GameObject* picture = Child(*frame, "Picture", {0, 0}, {580, 760});
    auto* raw = picture->AddComponent<ui::RawImage>();
    raw->cornerRadius = 28;
    raw->color = Color::White();
    tutorial->rawImg = raw;
    Label(box, "Caption", {0, -420}, {800, 110}, 46, "Drag from the crowd to the rocket to draw the road")->color =
        kSoftText;
    BigButton(box, "GotItButton", {0, -560}, {520, 150}, kGreen, kGreenBase, "GOT IT",
              On(tutorial, &UITutorial::CloseMenu));
}

/// A tutorial step that waits for a tap anywhere: a full-screen catcher with a pulsing hand.
void BuildTutorialHelper(GameObject& root)
{
    MakeRoot(root, kStepOrder, 1);
    // Configured by hand instead of through PopAnimator, since this full-screen step has no framed
    // box and should fade.
    auto* anim = root.AddComponent<UIAnimator>();
    anim->openType = UIAnimator::OpenType::Fade;
    anim->fadeInSpeed = 0.2f;
    anim->fadeOutSpeed = 0.15f;
    auto* catcher = Child(root, "TouchCatcher", {0, 0}, {0, 0});
    // The zero size given above is a placeholder; stretching makes the catcher follow its parent,
    // so taps count anywhere on the screen.
    catcher->GetComponent<ui::RectTransform>()->StretchToParent();
    Panel(*catcher, Color{0, 0, 0, 0.35f}, 0, true);
    // Placed on the same object as the dimming panel, which is what a touch hits, so that
    // OnPointerDown arrives here.
    auto* step = catcher->AddComponent<UITutorialHelper>();
    step->type = TutorialType::Tap;
    auto* hint = catcher->AddComponent<UITapHint>();
    hint->targetIcon = IconImage(*catcher, "PointingHand", {0, -120}, 220);
    // The hand first pops in at 0.2 s, hides at 1.0 s and returns at 1.6 s, a cycle of 1.4 s.
    hint->delay = 0.2f;
    hint->onTime = 0.8f;
    hint->cycleTime = 0.6f;
    Headline(*catcher, "Label", {0, 120}, {900, 130}, 84, "TAP TO CONTINUE");
}

/// The drawing hint over the level: a hand and a line of text; it never takes touches.
void BuildControlHint(GameObject& root)
{
    MakeRoot(root, kHintOrder, 1);
    // MakeRoot has to come first, as it supplies the group used here without a check. Turning
    // raycasts off on the root's group covers everything below it, so drags reach the level.
    root.GetComponent<ui::CanvasGroup>()->blocksRaycasts = false;
    auto* hint = root.AddComponent<UIControlHint>();
    GameObject* shown = Child(root, "Hint", {0, -560}, {900, 300});
    Panel(*Child(*shown, "Pill", {0, -80}, {860, 120}), Color{0.05f, 0.08f, 0.16f, 0.55f}, 60, false);
    Headline(*shown, "Label", {0, -80}, {840, 120}, 56, "DRAG FROM THE CROWD");
    IconImage(*shown, "PointingHand", {0, 80}, 170);
    // The hint is a child and not the root, so hiding it leaves the component on the root active
    // and able to show it again.
    hint->HintObj = shown;
}

// The paths are looked up as exact strings elsewhere, for example "UI_CheatMenu" in
// UISettingsMenu::LoadCheatMenu, so a rename has to be made in both places.
constexpr UiPrefabEntry kEntries[] = {
    {"UI_SettingsMenu", BuildSettingsMenu},
    {"UI_CheatMenu", BuildCheatMenu},
    {"UI_OfflineGemsMenu", BuildOfflineGemsMenu},
    {"UI_OfflineGemsRewardMenu", BuildOfflineGemsRewardMenu},
    {"UI_Tutorial", BuildTutorial},
    {"UI_TutorialHelper", BuildTutorialHelper},
    {"UI_ControlHint", BuildControlHint},
};
} // namespace

// Reads the same table as the registration below, so the listed paths and the registered screens
// cannot drift apart.
std::vector<std::string> ShellScreenPaths() { return UiPrefabPathsOf(kEntries); }

void RegisterShellScreens(ObjectPool& pool) { RegisterUiPrefabEntries(pool, kEntries); }
