/*
 * Builds the widget trees of the leaderboard and achievements screens in code and connects them to
 * the local games service. Register hands both builders to the pool and PresentView to the
 * service; when a view is asked for, PresentView opens the matching screen and calls Show on its
 * menu component. While building, the widgets whose content changes are stored in the menu's
 * public references, because the menu reaches its widgets through those alone. Text typed into
 * such a widget here is only a starting value that Show overwrites.
 */
#include "game/ui/social/SocialScreens.h"

#include "engine/core/Resources.h"
#include "engine/services/LocalGamesService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GPGSIds.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/prefabs/PrefabParts.h"
#include "game/ui/prefabs/UiPrefabs.h"
#include "game/ui/shell/prefabs/ScreenLook.h"
#include "game/ui/social/UIAchievementsMenu.h"
#include "game/ui/social/UILeaderboardMenu.h"

using namespace engine;
using namespace PrefabParts;
using namespace ScreenLook;

namespace
{
constexpr int kMenuOrder = 40; ///< with the other menus: above play, below pop-ups
// Has to cover the ids that DefinedIDs lists in UIAchievementsMenu.cpp, six of them. An entry
// without a row would get no line and would not be counted as earned, though the summary's total
// would still include it.
constexpr int kRowCount = 6;

// Makes an ordinary label first and then overrides its colour and weight, so these two settings
// must come after the Label call. The returned text lets a caller keep it for later updates.
ui::Text* SoftLabel(GameObject& parent, const char* name, Vector2 pos, Vector2 size, float fontSize, std::string text)
{
    ui::Text* t = Label(parent, name, pos, size, fontSize, std::move(text));
    t->color = kSoftText;
    t->bold = false;
    return t;
}

/// A small podium of three steps, the middle one highest, in gold, silver and bronze.
void Podium(GameObject& parent, Vector2 pos)
{
    // The offsets are centres, chosen so that the steps stand on one line: -40 - 120/2, -10 -
    // 180/2 and -60 - 80/2 all give -100, the lower edge of the 200 high parent. A step that grows
    // by 20 must therefore also move up by 10.
    GameObject* podium = Child(parent, "Podium", pos, {240, 200});
    Panel(*Child(*podium, "Second", {-80, -40}, {80, 120}), Color{0.78f, 0.80f, 0.86f, 1}, 12, false);
    Panel(*Child(*podium, "First", {0, -10}, {80, 180}), kYellow, 12, false);
    Panel(*Child(*podium, "Third", {80, -60}, {80, 80}), Color{0.85f, 0.55f, 0.32f, 1}, 12, false);
    Headline(*podium, "One", {0, 30}, {80, 80}, 56, "1", ScreenLook::kPanel)->outlineWidth = 0.0f;
}

void BuildLeaderboard(GameObject& root)
{
    // The animator has to exist before the frame, since ScreenFrame takes it as an argument.
    MakeRoot(root, kMenuOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {880, 1160});
    auto* menu = root.AddComponent<UILeaderboardMenu>();

    Headline(box, "Title", {0, 450}, {800, 150}, 96, "LEADERBOARD");
    SoftLabel(box, "Board", {0, 360}, {800, 70}, 44, "HIGH SCORE");
    GameObject* card = Card(box, "Best", {0, 40}, {760, 500});
    Podium(*card, {0, 120});

    // Score and Empty have the same place and size on the card, so only one of them may be active
    // at a time. The menu's Show keeps them opposite.
    GameObject* score = Child(*card, "Score", {0, -110}, {760, 260});
    SoftLabel(*score, "Player", {0, 80}, {700, 60}, 40, "YOUR BEST");
    menu->BestScoreText = Headline(*score, "Value", {0, -10}, {700, 150}, 140, "0", kYellow);
    menu->DateText = SoftLabel(*score, "Date", {0, -105}, {700, 60}, 40, "");
    menu->ScoreObj = score;

    GameObject* empty = Child(*card, "Empty", {0, -110}, {760, 260});
    Headline(*empty, "Label", {0, 30}, {700, 110}, 72, "NO SCORE YET");
    SoftLabel(*empty, "Hint", {0, -60}, {700, 60}, 40, "Finish a level to set your best");
    menu->EmptyObj = empty;
    // Starts hidden so that a newly built screen doesn't draw both groups over each other before
    // the first Show.
    empty->SetActive(false);

    SoftLabel(box, "Local", {0, -280}, {800, 60}, 34, "Kept on this computer");
    // DONE and the corner button both call CloseMenu, which ignores a second call, so pressing
    // both returns the screen once.
    BigButton(box, "DoneButton", {0, -450}, {520, 150}, kGreen, kGreenBase, "DONE",
              On(menu, &UILeaderboardMenu::CloseMenu));
    CloseButton(box, {380, 520}, On(menu, &UILeaderboardMenu::CloseMenu));
}

// Builds one line under `list` and returns its widgets as a Row. The parts that never change, such
// as the tick and the track, are left out of the Row.
UIAchievementsMenu::Row AchievementRow(GameObject& list, int index)
{
    const std::string name = "Row" + std::to_string(index);
    // Lines are 184 apart, which is the card height of 164 plus a gap of 20. Index 0 sits at 460
    // and index 5 at 460 - 920 = -460, so six lines are centred in the list; another count needs a
    // new start value.
    GameObject* card = Card(list, name.c_str(), {0, 460.0f - 184.0f * float(index)}, {880, 164});
    UIAchievementsMenu::Row row;
    row.root = card;
    GameObject* badge = Child(*card, "Icon", {-370, 0}, {120, 120});
    Panel(*badge, ScreenLook::kPanel, 60, false);
    row.icon = IconImage(*badge, "Star", {0, 0}, 96);
    // Title, description and track share x -80 and width 440, so they span -300 to 140. That keeps
    // them clear of the icon, which ends at -310, and of the percentage, which begins at 250.
    ui::Text* title = Headline(*card, "Title", {-80, 36}, {440, 70}, 50, "");
    title->alignment = ui::TextAnchor::MiddleLeft;
    title->wrap = false;
    row.title = title;
    ui::Text* description = SoftLabel(*card, "Description", {-80, -10}, {440, 50}, 30, "");
    description->alignment = ui::TextAnchor::MiddleLeft;
    description->wrap = false;
    description->bestFit = true; // long conditions shrink rather than run into the percentage
    description->minFontSize = 22;
    description->maxFontSize = 30;
    row.description = description;
    GameObject* track = Child(*card, "Track", {-80, -52}, {440, 26});
    Panel(*track, Color{0, 0, 0, 0.35f}, 13, false);
    GameObject* fill = Child(*track, "Fill", {0, 0}, {440, 26});
    ui::Image* fillImage = Panel(*fill, kGreen, 13, false);
    // The fill is as wide as the track and keeps that size; fillAmount, from 0 to 1, sets how much
    // of it is drawn from one side. Show therefore changes one number and never resizes the bar.
    fillImage->type = ui::ImageType::Filled;
    fillImage->fillMethod = ui::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    row.progressFill = fillImage;
    row.percentText = Headline(*card, "Percent", {340, -30}, {180, 70}, 48, "0%");
    GameObject* earned = Child(*card, "Earned", {340, 40}, {180, 56});
    Panel(*earned, kGreen, 28, false);
    IconImage(*earned, "Tick", {-60, 0}, 40);
    Headline(*earned, "Label", {20, 2}, {130, 56}, 30, "EARNED", Color::White())->outlineColor = kGreenBase;
    row.earnedObj = earned;
    earned->SetActive(false);
    return row;
}

void BuildAchievements(GameObject& root)
{
    MakeRoot(root, kMenuOrder, 1);
    UIAnimator& anim = PopAnimator(root);
    GameObject& box = ScreenFrame(root, anim, {960, 1720});
    auto* menu = root.AddComponent<UIAchievementsMenu>();

    Headline(box, "Title", {0, 760}, {760, 140}, 80, "ACHIEVEMENTS");
    menu->SummaryText = SoftLabel(box, "Summary", {0, 670}, {800, 60}, 42, "0 OF 6 EARNED");
    GameObject* list = Child(box, "List", {0, 0}, {900, 1200});
    for (int i = 0; i < kRowCount; ++i)
    {
        // Pushed from the top down, because Show pairs rows[i] with entries[i] by index alone.
        menu->rows.push_back(AchievementRow(*list, i));
    }
    BigButton(box, "DoneButton", {0, -720}, {520, 150}, kGreen, kGreenBase, "DONE",
              On(menu, &UIAchievementsMenu::CloseMenu));
    CloseButton(box, {420, 790}, On(menu, &UIAchievementsMenu::CloseMenu));
}

/// Opens a view of the local service: the screen, filled from `service`.
void PresentView(const LocalGamesService& service, LocalGamesService::View view)
{
    // Leaderboards is the one view tested for; whatever else is asked for opens the achievements.
    if (view == LocalGamesService::View::Leaderboards)
    {
        if (GameObject* screen = UIScreenOpener::Open(SocialScreens::kLeaderboard))
        {
            if (auto* menu = screen->GetComponent<UILeaderboardMenu>())
            {
                // Uses the service that asked for the view, whereas the menu's own Initialize
                // reads GamesService::Current().
                menu->Show(service, GPGSIds::leaderboard_highscore);
            }
        }
        return;
    }
    if (GameObject* screen = UIScreenOpener::Open(SocialScreens::kAchievements))
    {
        if (auto* menu = screen->GetComponent<UIAchievementsMenu>())
        {
            menu->Show(service);
        }
    }
}

// Paths and Register both read this table, so the listed paths and the registered builders can't
// drift apart. A further screen needs a line here, and a branch in PresentView if the service is
// to open it.
constexpr UiPrefabEntry kEntries[] = {
    {SocialScreens::kLeaderboard, BuildLeaderboard},
    {SocialScreens::kAchievements, BuildAchievements},
};
} // namespace

namespace SocialScreens
{
std::vector<std::string> Paths() { return UiPrefabPathsOf(kEntries); }

void Register(ObjectPool& pool)
{
    RegisterUiPrefabEntries(pool, kEntries);
    LocalGamesService::SetViewPresenter(PresentView);
}
} // namespace SocialScreens
