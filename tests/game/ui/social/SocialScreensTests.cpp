// The games service's screens on the booted game, reached by tapping the main menu's buttons: the
// leaderboard shows the best score and its date from the local service's file (an older file's
// undated best, an empty board, an unreadable file kept aside), the achievements list shows each achievement's stored
// progress and whether it is earned, and both close with their animators. The sample content is what the debug menu and
// the screenshots show.
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/services/LocalGamesService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/GPGSIds.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/shell/UICheatMenu.h"
#include "game/ui/social/SocialScreens.h"
#include "game/ui/social/UIAchievementsMenu.h"
#include "game/ui/social/UILeaderboardMenu.h"
#include "tests/support/GameHarness.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using namespace std::string_literals;
using testing_support::GameHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace
{
// Each test writes the service's file, boots, opens a screen and reads it back by object path. The
// helpers that boot and tap return void because a GoogleTest ASSERT needs that; a failed one
// leaves only the helper.
class SocialScreensTest : public ::testing::Test
{
protected:
    TempDir dir;
    // Declared after dir, so it is destroyed first and the game ends while its data folder still
    // exists.
    std::unique_ptr<GameHarness> game;

    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1); // dates are shown in local time
        ::tzset();
    }
    /// Writes the local service's file as `text`, then boots on that folder.
    void BootWith(const std::string& text)
    {
        // Empty text leaves the folder without a file, which is how the debug menu test can check
        // later that none was written.
        if (!text.empty())
        {
            // The stream is a temporary, closed at the end of this statement, so the text is on
            // disk before the boot below reads it. Writing a std::string also keeps embedded zero
            // bytes.
            std::ofstream(dir.Path() + "/" + LocalGamesService::kFileName) << text;
        }
        HarnessOptions options;
        options.dataDir = dir.Path();
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->BootToMainLevel());
    }
    // Steps up to 120 frames until the screen's animator reports open; a screen without an
    // animator gives false at once.
    bool WaitOpen(GameObject& screen)
    {
        auto* anim = screen.GetComponent<UIAnimator>();
        return anim != nullptr && game->StepUntil([anim] { return anim->IsOpen(); }, 120);
    }
    void Tap(GameObject& screen, const std::string& path)
    {
        Transform* found = screen.GetTransform().Find(path);
        ASSERT_NE(found, nullptr) << path;
        auto* rt = found->GetGameObject().GetComponent<ui::RectTransform>();
        // The rect is in canvas units; the scale factor turns its centre into the coordinates that
        // the raycast and the pointer queue take.
        const Vector2 p = rt->GetRect().Center() * rt->GetCanvas()->ScaleFactor();
        // The hit must be exactly this object, so the path has to name the part that receives
        // touches, such as DoneButton/Face, and anything lying over it fails the test.
        ASSERT_EQ(ui::EventSystem::Raycast(p), &found->GetGameObject()) << path << " is not what a touch finds";
        // Press and release each get a frame of their own, so the interface sees a press before
        // the release that completes the tap.
        Input::QueuePointerDown(p);
        game->Step();
        Input::QueuePointerUp(p);
        game->Step();
    }
    /// Taps the main menu's button `button` and returns the screen `name` once it is open.
    GameObject* OpenFromMenu(const std::string& button, const char* name)
    {
        GameObject* menu = UIScreenOpener::FindOpen("UI_MainMenu");
        EXPECT_NE(menu, nullptr);
        // The menu has to finish its opening animation before it is tapped.
        if (menu == nullptr || !WaitOpen(*menu))
        {
            return nullptr;
        }
        Tap(*menu, button);
        GameObject* screen = UIScreenOpener::FindOpen(name);
        EXPECT_NE(screen, nullptr) << name << " did not open";
        // Null also when the screen appeared but was not fully open within the wait, so callers
        // need only one null check.
        return screen != nullptr && WaitOpen(*screen) ? screen : nullptr;
    }
    static std::string TextAt(GameObject& screen, const std::string& path)
    {
        Transform* found = screen.GetTransform().Find(path);
        auto* text = found ? found->GetGameObject().GetComponent<ui::Text>() : nullptr;
        // The fallback carries the path, so a failed comparison names the object that was missing.
        return text ? text->text : "<no text at " + path + ">";
    }
    static bool Shown(GameObject& screen, const std::string& path)
    {
        Transform* found = screen.GetTransform().Find(path);
        // False when the object, one of its parents or the path itself is missing or inactive. The
        // leaderboard tests expect Score and Empty each shown once and hidden once, which proves
        // that both paths exist.
        return found != nullptr && found->GetGameObject().ActiveInHierarchy();
    }
    static std::string Best(const std::string& rest) { return "Container/Best/" + rest; }
};
} // namespace

TEST_F(SocialScreensTest, TheLeaderboardShowsTheStoredBestAndItsDateAndClosesWithDone)
{
    // One record per line with tab-separated fields; a leaderboard record holds the id, the score
    // and the UTC time it was set. With TZ set to UTC, noon on the 25th is shown as the 25th.
    BootWith("signed-in\t1\nleaderboard\t" + GPGSIds::leaderboard_highscore + "\t1250\t2026-12-25T12:00:00Z\n");
    GameObject* screen = OpenFromMenu("LeaderboardButton", SocialScreens::kLeaderboard);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shown(*screen, Best("Score")));
    EXPECT_FALSE(Shown(*screen, Best("Empty")));
    EXPECT_EQ(TextAt(*screen, Best("Score/Value")), "1250") << "the posted 0 does not replace a better best";
    EXPECT_EQ(TextAt(*screen, Best("Score/Date")), "SET ON 25 DEC 2026");

    Tap(*screen, "Container/DoneButton/Face");
    // Closing is animated, so the screen may stay findable for some frames after the tap; 60 is
    // the limit.
    EXPECT_TRUE(game->StepUntil([] { return UIScreenOpener::FindOpen(SocialScreens::kLeaderboard) == nullptr; }, 60))
        << "closed through its animator";
}

TEST_F(SocialScreensTest, AnOlderFilesBestHasNoDateAndAnEmptyBoardSaysSo)
{
    // The record ends after the score: this is the older form, without a time.
    BootWith("signed-in\t0\nleaderboard\t" + GPGSIds::leaderboard_highscore + "\t80\n");
    GameObject* screen = OpenFromMenu("LeaderboardButton", SocialScreens::kLeaderboard);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextAt(*screen, Best("Score/Value")), "80");
    EXPECT_EQ(TextAt(*screen, Best("Score/Date")), "DATE NOT RECORDED");

    auto* menu = screen->GetComponent<UILeaderboardMenu>();
    // Shown directly, because opening through the menu posts the in-memory best, so the board
    // would hold at least a 0 and never be empty.
    menu->Show(std::nullopt);
    EXPECT_FALSE(Shown(*screen, Best("Score")));
    EXPECT_TRUE(Shown(*screen, Best("Empty")));
    EXPECT_EQ(TextAt(*screen, Best("Empty/Label")), "NO SCORE YET");
}

TEST_F(SocialScreensTest, TheAchievementsListShowsEachStoredProgressAndWhatIsEarned)
{
    // The number is a percentage. The last record's id belongs to none of the six rows, and the
    // summary below shows that it is not counted although it stands at 100.
    BootWith("signed-in\t1\nachievement\t" + GPGSIds::achievement_score_50 + "\t100\nachievement\t" +
             GPGSIds::achievement_50_games + "\t40\nachievement\tsome_other_game\t100\n");
    GameObject* screen = OpenFromMenu("AchievementsButton", SocialScreens::kAchievements);
    ASSERT_NE(screen, nullptr);
    auto* menu = screen->GetComponent<UIAchievementsMenu>();
    // Asserted rather than expected, since the loop below indexes six rows.
    ASSERT_EQ(menu->rows.size(), 6u);
    // Only the record at 100 counts as earned; the one at 40 is merely progress.
    EXPECT_EQ(TextAt(*screen, "Container/Summary"), "1 OF 6 EARNED");
    struct Expected
    {
        const char* title;
        const char* description;
        const char* percent;
        float fill;
        bool earned;
    };
    // clang-format off
    const Expected rows[] = {
        {"SCORE 50",  "Reach a best score of 50 or more",  "100%", 1.0f, true},
        {"SCORE 100", "Reach a best score of 100 or more", "0%",   0.0f, false},
        {"SCORE 300", "Reach a best score of 300 or more", "0%",   0.0f, false},
        {"10 GAMES",  "Play 10 games or more",             "0%",   0.0f, false},
        {"50 GAMES",  "Play 50 games or more",             "40%",  0.4f, false},
        {"200 GAMES", "Play 200 games or more",            "0%",   0.0f, false},
    };
    // clang-format on
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(rows[i].title);
        const UIAchievementsMenu::Row& row = menu->rows[i];
        EXPECT_EQ(row.title->text, rows[i].title);
        EXPECT_EQ(row.description->text, rows[i].description);
        EXPECT_EQ(row.percentText->text, rows[i].percent);
        // The fill is the percentage as a fraction: a stored 40 gives 0.4.
        EXPECT_FLOAT_EQ(row.progressFill->GetFillAmount(), rows[i].fill);
        EXPECT_EQ(row.earnedObj->ActiveInHierarchy(), rows[i].earned);
    }
    Tap(*screen, "Container/CloseButton/Face");
    EXPECT_TRUE(game->StepUntil([] { return UIScreenOpener::FindOpen(SocialScreens::kAchievements) == nullptr; }, 60));
}

TEST_F(SocialScreensTest, AnUnreadableFileIsKeptAsideAndTheServiceStartsAgain)
{
    // The s suffix keeps all 16 bytes; a plain literal would end at the first zero, after 8.
    BootWith("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s);
    GameObject* screen = OpenFromMenu("LeaderboardButton", SocialScreens::kLeaderboard);
    ASSERT_NE(screen, nullptr);
    // The service started empty; the request posted the in-memory best, 0, which is all it holds.
    EXPECT_EQ(TextAt(*screen, Best("Score/Value")), "0");
    // Read in binary and compared whole, so the file kept aside must match the original byte for
    // byte.
    std::ifstream kept(dir.Path() + "/" + std::string(LocalGamesService::kFileName) + ".corrupt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s);
    // The request signed the player in and posted that best: the service's file is a new one.
    EXPECT_TRUE(LocalGamesService(dir.Path()).IsAuthenticated());
    // A new service object on the same folder reads what reached the disk, not what the running
    // game holds in memory.
    EXPECT_EQ(LocalGamesService(dir.Path()).BestScore(GPGSIds::leaderboard_highscore), 0);
}

TEST_F(SocialScreensTest, TheDebugMenuOpensThemWithSampleContent)
{
    BootWith("");
    // Bypasses the menu's button; the sample texts are checked at once, without stepping a frame.
    GameObject* board = UICheatMenu::ShowScreen(SocialScreens::kLeaderboard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(TextAt(*board, Best("Score/Value")), "1250");
    EXPECT_EQ(TextAt(*board, Best("Score/Date")), "SET ON 25 DEC 2026");
    GameObject* list = UICheatMenu::ShowScreen(SocialScreens::kAchievements);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TextAt(*list, "Container/Summary"), "2 OF 6 EARNED");
    // A stream that could not open its file is not good, so this checks that the file does not
    // exist.
    EXPECT_FALSE(std::ifstream(dir.Path() + "/" + LocalGamesService::kFileName).good())
        << "sample content never reaches the service";
}
