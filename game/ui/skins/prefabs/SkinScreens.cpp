/*
 * Assembles the skin screens in code as trees of panels, labels and buttons. Each builder receives
 * an empty root, adds the controlling component early so that buttons can be bound to its methods,
 * then stores the parts it creates in that component's references. The builders set only starting
 * looks and placeholder texts; the components change them at run time. One table pairs each pool
 * path with its builder and feeds both the registration and the list of paths.
 */
#include "game/ui/skins/prefabs/SkinScreens.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UICurrencyReader.h"
#include "game/ui/prefabs/PrefabParts.h"
#include "game/ui/prefabs/UiPrefabs.h"
#include "game/ui/shell/prefabs/ScreenLook.h"
#include "game/ui/skins/UICharacterCycler.h"
#include "game/ui/skins/UICharacterSelector.h"
#include "game/ui/skins/UIInGameItem.h"
#include "game/ui/skins/UIInGameItemsLoader.h"
#include "game/ui/skins/UIItemSuggestMenu.h"
#include "game/ui/skins/UISuggestedItem.h"
#include "game/ui/skins/UITab.h"

using namespace engine;
using namespace PrefabParts;
using namespace ScreenLook;

namespace
{
// Drawn like the other menus (40), below pop-ups (50) and notifications (70).
constexpr int kSkinOrder = 40;
const Color kBadge{0.93f, 0.22f, 0.27f, 1.0f};
// Slightly transparent, so a little of the disc's colour shows through the figure.
const Color kFigure{0.10f, 0.12f, 0.20f, 0.85f};
const Color kBarBack{0.10f, 0.11f, 0.17f, 1.0f};

/// The holder of a ScreenLook button (its face's parent): what is shown and hidden.
GameObject* HolderOf(ui::Button* button)
{
    // The parent is dereferenced unchecked, so the button must sit under a holder. Hiding the
    // button's own object would leave the rest of the holder on screen.
    return &button->GetGameObject().GetTransform().GetParent()->GetGameObject();
}

/// A skin's picture: a disc in the item's colour (set by the screen) with a stick figure on it,
/// `size` units across; returns the disc.
ui::Image* SkinPicture(GameObject& parent, const char* name, Vector2 pos, float size)
{
    GameObject* disc = Child(parent, name, pos, {size, size});
    ui::Image* image = Panel(*disc, kCard, size * 0.5f, false);
    // The figure is laid out for a disc 100 units across and scaled by u. At size 170, u is 1.7,
    // so the head is 44.2 across and sits 40.8 above the centre. Its corner radius, 13 * u, is
    // half its width, which makes it round.
    const float u = size / 100.0f;
    Panel(*Child(*disc, "Head", {0, 24 * u}, {26 * u, 26 * u}), kFigure, 13 * u, false);
    Panel(*Child(*disc, "Body", {0, -2 * u}, {9 * u, 34 * u}), kFigure, 4 * u, false);
    Panel(*Child(*disc, "Arms", {0, 6 * u}, {40 * u, 8 * u}), kFigure, 4 * u, false);
    Panel(*Child(*disc, "LegL", {-7 * u, -28 * u}, {8 * u, 26 * u}), kFigure, 4 * u, false);
    Panel(*Child(*disc, "LegR", {7 * u, -28 * u}, {8 * u, 26 * u}), kFigure, 4 * u, false);
    return image;
}

/// A red "NEW" badge, hidden until a screen shows it.
GameObject* NewBadge(GameObject& parent, Vector2 pos, Vector2 size = {92, 46})
{
    GameObject* badge = Child(parent, "NewBadge", pos, size);
    // A radius of half the height rounds the ends fully: the default badge, 46 high, gets 23, and
    // its text size is 27.6.
    Panel(*badge, kBadge, size.y * 0.5f, false);
    Label(*badge, "Label", {0, 1}, size, size.y * 0.6f, "NEW");
    badge->SetActive(false);
    return badge;
}

/// A plain pool item of `size` (no canvas of its own: it is drawn in the screen it is put in).
void MakeCellRoot(GameObject& root, Vector2 size, int minCount)
{
    root.SetTag(Tags::GetTagFor(GameTags::UI));
    root.AddComponent<PoolItem>()->minCount = minCount;
    root.AddComponent<ui::RectTransform>()->sizeDelta = size;
}

void BuildInGameItem(GameObject& root)
{
    // Must agree with the grid's cellSize in BuildCharacterSelector(), because the face and its
    // parts are placed for exactly this size.
    const Vector2 size{300, 390};
    MakeCellRoot(root, size, 9);
    auto* cell = root.AddComponent<UIInGameItem>();
    // Added before the face so that it lies beneath it. Being 22 units larger each way, it shows
    // as a rim 11 units wide around the cell.
    cell->Selector = Panel(*Child(root, "Selector", {0, 0}, size + Vector2{22, 22}), kYellow, 46, false);
    // Only the image is switched off; its object stays active, so showing the frame means enabling
    // the image again.
    cell->Selector->SetEnabled(false);
    GameObject* face = Child(root, "Face", {0, 0}, size);
    MakePressable(*face, Panel(*face, kCard, 36, true), On(cell, &UIInGameItem::Select));

    cell->ItemImage = SkinPicture(*face, "ItemImage", {0, 72}, 170);
    cell->NameText = Label(*face, "Name", {0, -42}, {280, 52}, 40);

    // The owned mark, the gem price and the requirement are three groups in the same strip at the
    // foot of the face. They overlap, so UIInGameItem has to show the one that fits the item's
    // state.
    GameObject* owned = Child(*face, "Unlocked", {0, -135}, {260, 80});
    cell->UnlockedTickMark = IconImage(*owned, "Tick", {-72, 0}, 60);
    Label(*owned, "Label", {28, 0}, {170, 70}, 36, "OWNED")->color = kSoftText;
    cell->UnlockedObj = owned;

    GameObject* gems = Child(*face, "GemsCost", {0, -135}, {250, 86});
    Panel(*Child(*gems, "Base", {0, -8}, {250, 86}), kGreenBase, 30, false);
    // The buy button lies inside the face, which is itself a button. It has its own touchable
    // panel, so a tap on the price reaches Buy() and a tap elsewhere on the face reaches Select().
    GameObject* buy = Child(*gems, "BuyButton", {0, 0}, {250, 86});
    MakePressable(*buy, Panel(*buy, kGreen, 30, true), On(cell, &UIInGameItem::Buy));
    IconImage(*buy, "Gem", {-78, 0}, 56);
    cell->GemsCostText = Headline(*buy, "Price", {28, 2}, {160, 80}, 46, "0");
    cell->GemsCostObj = gems;

    GameObject* words = Child(*face, "WordsCost", {0, -128}, {270, 110});
    ui::Text* requirement = Label(*words, "Requirement", {0, 22}, {270, 50}, 30);
    requirement->color = kSoftText;
    // The requirement stays on one line; a long text shrinks from 30 down to 18 instead of
    // wrapping into the bar below it.
    requirement->wrap = false;
    requirement->bestFit = true;
    requirement->minFontSize = 18;
    requirement->maxFontSize = 30;
    cell->WordsCostText = requirement;
    Panel(*Child(*words, "Bar", {0, -26}, {240, 28}), kBarBack, 14, false);
    // Has the same position and size as the bar behind it. As a horizontally filled image it is
    // revealed by fillAmount, from 0 to 1: at 0.5, 120 of its 240 units show.
    ui::Image* fill = Panel(*Child(*words, "Fill", {0, -26}, {240, 28}), kYellow, 14, false);
    fill->type = ui::ImageType::Filled;
    fill->fillMethod = ui::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    cell->WordCostFiller = fill;
    cell->WordsCostObj = words;

    cell->NewItemIndicator = NewBadge(*face, {100, 168});
    GameObject* bonus = Child(*face, "SpecialAttr", {-84, 166}, {120, 50});
    Panel(*bonus, kGem, 25, false);
    cell->SpecialAttrIcon = IconImage(*bonus, "Star", {-34, 0}, 38);
    ui::Text* bonusText = Label(*bonus, "Text", {18, 1}, {78, 46}, 30, "+0%");
    bonusText->wrap = false;
    cell->SpecialAttrText = bonusText;
    cell->SpecialAttrObj = bonus;
    // Starts hidden, since an item without a bonus must not show the placeholder "+0%".
    bonus->SetActive(false);
}

/// A tab of the grid: a grey base recoloured by the tab, its title and its badge.
void Tab(GameObject& box, InGameItem::ItemType type, const char* title, Vector2 pos)
{
    const Vector2 size{440, 112};
    GameObject* holder = Child(box, title, pos, size);
    Panel(*Child(*holder, "Shadow", {0, -10}, size), kShadow, 36, false);
    GameObject* faceObj = Child(*holder, "Face", {0, 0}, size);
    auto* tab = holder->AddComponent<UITab>();
    tab->tabType = type;
    // Starts grey; UITab::OnEnable() then gives the tab its proper colour.
    tab->baseImage = Panel(*Child(*faceObj, "Base", {0, 0}, size), tab->disabledColor, 36, false);
    // An invisible panel takes the taps, which keeps the touch area apart from the visible base.
    // With targetGraphic cleared, the button has no image of its own to tint, and the base's
    // colour is left to UITab.
    ui::Image* hit = Panel(*faceObj, Color{1, 1, 1, 0}, 36, true);
    MakePressable(*faceObj, hit, On(tab, &UITab::Select))->targetGraphic = nullptr;
    Headline(*faceObj, "Label", {0, 2}, size, 50, title);
    tab->NewIndicator = NewBadge(*holder, {180, 52});
}

void BuildCharacterSelector(GameObject& root)
{
    MakeRoot(root, kSkinOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {1010, 1800});
    auto* loader = root.AddComponent<UIInGameItemsLoader>();

    Headline(box, "Title", {0, 800}, {800, 150}, 104, "SKINS");
    CloseButton(box, {435, 830}, On(loader, &UIInGameItemsLoader::CloseMenu));

    GameObject* balance = Card(box, "Gems", {0, 672}, {340, 100});
    IconImage(*balance, "Gem", {-110, 0}, 70);
    auto* reader = balance->AddComponent<UICurrencyReader>();
    reader->CurrencyID = QAVVirtualStorage::VirtualAssets::VID::Gems;
    reader->Amount = Headline(*balance, "Amount", {40, 2}, {200, 90}, 58, "0");

    // The centres are 468 apart and each tab is 440 wide, which leaves a gap of 28 between them.
    Tab(box, InGameItem::ItemType::Character, "CHARACTERS", {-234, 536});
    Tab(box, InGameItem::ItemType::Glove, "GLOVES", {234, 536});

    GameObject* view = Child(box, "Scroll", {0, -150}, {960, 1230});
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    Panel(*view, Color{0, 0, 0, 0}, 0, true); // takes the drags
    GameObject* content = Child(*view, "Content", {0, 0}, {960, 1230});
    auto* rt = content->GetComponent<ui::RectTransform>();
    // Anchors and pivot are all at the top centre, so the content's top edge stays in place and
    // added rows extend it downwards. A centred pivot would make it grow both ways.
    rt->anchorMin = {0.5f, 1.0f};
    rt->anchorMax = {0.5f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    auto* grid = content->AddComponent<ui::GridLayout>();
    // Three cells and two gaps fill the width exactly: 3 * 300 + 2 * 30 = 960. A change to the
    // cell size, the spacing or kColumns has to keep that sum within the view.
    grid->cellSize = {300, 390};
    grid->spacing = {30, 30};
    grid->padding = {0, 0, 12, 12};
    // Shares the constant with ScrollPositionFor(), which divides by it to find a row; a different
    // number here would scroll to the wrong place.
    grid->fixedColumnCount = UIInGameItemsLoader::kColumns;
    // The height follows the number of cells, which is what gives the scroll view its range; the
    // 1230 set above is only the starting height.
    grid->fitHeightToContent = true;
    scroll->content = rt;
    scroll->viewport = view->GetComponent<ui::RectTransform>();
    // LoadItems() parents the cells to this transform, and Reset() returns only cells still under
    // it, so it must be the object that carries the grid.
    loader->ContentParent = &content->GetTransform();
    loader->scroller = scroll;
}

void BuildSkinBrowser(GameObject& root)
{
    MakeRoot(root, kSkinOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {920, 1400});
    auto* browser = root.AddComponent<UICharacterSelector>();

    Headline(box, "Title", {0, 600}, {800, 140}, 96, "SKINS");
    CloseButton(box, {395, 630}, On(browser, &UICharacterSelector::CloseMenu));

    // The skin counter: how many are unlocked, one of them, and a button that cycles through them.
    GameObject* counter = Card(box, "SkinCounter", {0, 440}, {640, 130});
    // The counter has a component of its own, separate from the browser: cycling goes to
    // UICharacterCycler, while the preview, the arrows and the price belong to
    // UICharacterSelector.
    auto* cycler = counter->AddComponent<UICharacterCycler>();
    cycler->CurrSelectedIcon = SkinPicture(*counter, "Icon", {-240, 0}, 100);
    cycler->UnlockCounter = Headline(*counter, "Count", {-80, 6}, {180, 90}, 64, "0/0");
    Label(*counter, "Unlocked", {-80, -42}, {200, 40}, 26, "UNLOCKED")->color = kSoftText;
    BigButton(*counter, "CycleButton", {180, 6}, {220, 88}, kYellow, kYellowBase, "CYCLE",
              On(cycler, &UICharacterCycler::CycleThrough), ScreenLook::kPanel);
    cycler->NewItemIndicator = NewBadge(*counter, {290, 60});

    browser->PreviewImage = SkinPicture(box, "Preview", {0, 90}, 420);
    browser->NameText = Headline(box, "Name", {0, -170}, {600, 110}, 80);
    // The browser is given the holder, not the pressable face, so switching an arrow off removes
    // the whole button.
    browser->UIPrevButton =
        HolderOf(BigButton(box, "PrevButton", {-360, 90}, {130, 180}, kYellow, kYellowBase, "<",
                           On(browser, &UICharacterSelector::LoadPrevCharacter), ScreenLook::kPanel));
    browser->UINextButton =
        HolderOf(BigButton(box, "NextButton", {360, 90}, {130, 180}, kYellow, kYellowBase, ">",
                           On(browser, &UICharacterSelector::LoadNextCharacter), ScreenLook::kPanel));

    GameObject* cost = Card(box, "Cost", {0, -340}, {700, 150});
    IconImage(*cost, "Gem", {-270, 0}, 80);
    browser->CostText = Headline(*cost, "Price", {-120, 2}, {200, 110}, 72, "0");
    BigButton(*cost, "UnlockButton", {160, 6}, {300, 100}, kGreen, kGreenBase, "UNLOCK",
              On(browser, &UICharacterSelector::UnlockCharacter));
    browser->CostObj = cost;
    // The price card, with the unlock button inside it, starts hidden; showing or hiding CostObj
    // handles both together.
    cost->SetActive(false);

    BigButton(box, "DoneButton", {0, -560}, {520, 140}, kGreen, kGreenBase, "DONE",
              On(browser, &UICharacterSelector::CloseMenu));
}

void BuildSuggestedItem(GameObject& root)
{
    const Vector2 size{240, 290};
    MakeCellRoot(root, size, 3);
    auto* icon = root.AddComponent<UISuggestedItem>();
    GameObject* face = Child(root, "Face", {0, 0}, size);
    MakePressable(*face, Panel(*face, kCard, 32, true), On(icon, &UISuggestedItem::EquipItem));
    icon->Icon = SkinPicture(*face, "Icon", {0, 35}, 160);
    icon->ItemIDTemp = Label(*face, "Id", {0, -100}, {220, 50}, 36);
}

void BuildItemSuggestMenu(GameObject& root)
{
    // 42 puts the announcement above the other skin screens at 40 and still below the pop-ups at
    // 50.
    MakeRoot(root, kSkinOrder + 2, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {900, 1000});
    auto* menu = root.AddComponent<UIItemSuggestMenu>();

    // The count is a placeholder that UIItemSuggestMenu::Init() replaces.
    menu->headerText = Headline(box, "Header", {0, 390}, {800, 130}, 84, "Unlocked! (0)");
    CloseButton(box, {380, 430}, On(menu, &UIItemSuggestMenu::CloseMenu));
    GameObject* view = Child(box, "Scroll", {0, 40}, {820, 520});
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    Panel(*view, Color{0, 0, 0, 0}, 0, true);
    GameObject* content = Child(*view, "Content", {0, 0}, {820, 520});
    auto* grid = content->AddComponent<ui::GridLayout>();
    grid->cellSize = {240, 290};
    grid->spacing = {20, 20};
    grid->fixedColumnCount = 3;
    scroll->content = content->GetComponent<ui::RectTransform>();
    scroll->viewport = view->GetComponent<ui::RectTransform>();
    menu->content = &content->GetTransform();
    menu->scroller = scroll;
    BigButton(box, "ShowMeButton", {0, -360}, {520, 140}, kGreen, kGreenBase, "SHOW ME",
              On(menu, &UIItemSuggestMenu::ShowMeClick));
}

// The names are the keys by which the screens ask the pool for items, for example "UI_InGameItem"
// in LoadItems(). Renaming one here means changing those calls too, or they get no item.
constexpr UiPrefabEntry kEntries[] = {
    {"UI_CharacterSelector", BuildCharacterSelector},
    {"UI_InGameItem", BuildInGameItem},
    {"UI_SkinBrowser", BuildSkinBrowser},
    {"UI_ItemSuggestMenu", BuildItemSuggestMenu},
    {"UI_SuggestedItem", BuildSuggestedItem},
};
} // namespace

// Reads the same table as the registration, so a new entry appears in both without further work.
std::vector<std::string> SkinScreenPaths() { return UiPrefabPathsOf(kEntries); }

void RegisterSkinScreens(ObjectPool& pool) { RegisterUiPrefabEntries(pool, kEntries); }
