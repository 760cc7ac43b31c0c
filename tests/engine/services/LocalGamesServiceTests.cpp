// The local desktop games service: sign-in, achievement progress and leaderboard bests survive a
// restart (a new service on the same folder); requests while signed out or with ids that would
// break the file are refused; a failed write keeps the stored state; unreadable lines are skipped.
#include "engine/core/Log.h"
#include "engine/services/LocalGamesService.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace engine;

namespace
{
struct Folder
{
    std::string path;
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "swarmline-gs-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

/// Runs a request and returns what its completion said (false when it never called back).
template <class F> bool Outcome(F&& request)
{
    bool result = false;
    request([&](bool ok) { result = ok; });
    return result;
}
} // namespace

TEST(LocalGamesService, KeepsSignInProgressAndBestsAcrossARestart)
{
    Folder folder;
    {
        LocalGamesService service(folder.path);
        EXPECT_FALSE(service.IsAuthenticated());
        EXPECT_FALSE(Outcome([&](auto done) { service.ReportProgress("ach_a", 100, done); })) << "signed out";
        EXPECT_FALSE(Outcome([&](auto done) { service.ReportScore(5, "lb", done); }));
        EXPECT_TRUE(Outcome([&](auto done) { service.Authenticate(done); }));
        EXPECT_TRUE(Outcome([&](auto done) { service.ReportProgress("ach_a", 100, done); }));
        EXPECT_TRUE(Outcome([&](auto done) { service.ReportProgress("ach b", 40, done); }));
        EXPECT_TRUE(Outcome([&](auto done) { service.ReportProgress("ach b", 10, done); })) << "never goes back";
        EXPECT_TRUE(Outcome([&](auto done) { service.ReportScore(120, "lb", done); }));
        EXPECT_TRUE(Outcome([&](auto done) { service.ReportScore(80, "lb", done); }));
    }
    LocalGamesService restarted(folder.path);
    EXPECT_TRUE(restarted.IsAuthenticated());
    EXPECT_EQ(restarted.AchievementProgress("ach_a"), 100.0);
    EXPECT_EQ(restarted.AchievementProgress("ach b"), 40.0);
    EXPECT_EQ(restarted.BestScore("lb"), 120);
    EXPECT_FALSE(restarted.AchievementProgress("other").has_value());
    ASSERT_TRUE(restarted.SignOut());
    EXPECT_FALSE(LocalGamesService(folder.path).IsAuthenticated());
}

TEST(LocalGamesService, RefusesIdsAndPercentsThatWouldBreakTheFile)
{
    Folder folder;
    LocalGamesService service(folder.path);
    ASSERT_TRUE(Outcome([&](auto done) { service.Authenticate(done); }));
    for (const char* bad : {"", "a\tb", "a\nachievement\tx\t100", "cr\r"})
    {
        EXPECT_FALSE(Outcome([&](auto done) { service.ReportProgress(bad, 100, done); })) << bad;
        EXPECT_FALSE(Outcome([&](auto done) { service.ReportScore(1, bad, done); })) << bad;
    }
    for (double percent : {-1.0, 100.5, std::nan("")})
    {
        EXPECT_FALSE(Outcome([&](auto done) { service.ReportProgress("ok", percent, done); })) << percent;
    }
    EXPECT_FALSE(LocalGamesService(folder.path).AchievementProgress("ok").has_value());
}

TEST(LocalGamesService, AFailedWriteKeepsTheStoredStateAndSaysSo)
{
    Folder folder;
    {
        LocalGamesService service(folder.path);
        ASSERT_TRUE(Outcome([&](auto done) { service.Authenticate(done); }));
        ASSERT_TRUE(Outcome([&](auto done) { service.ReportScore(10, "lb", done); }));
    }
    LocalGamesService service(folder.path);
    std::filesystem::remove(service.FilePath());
    std::filesystem::create_directory(service.FilePath()); // the target cannot be replaced
    LogCapture log;
    EXPECT_FALSE(Outcome([&](auto done) { service.ReportScore(50, "lb", done); }));
    EXPECT_EQ(service.BestScore("lb"), 10) << "the state follows what is stored";
    EXPECT_EQ(log.Count(LogLevel::Error, "Games service: could not store its state"), 1);
}

TEST(LocalGamesService, SkipsUnreadableLinesAndKeepsTheRest)
{
    Folder folder;
    std::ofstream(folder.path + "/" + LocalGamesService::kFileName)
        << "# comment\nsigned-in\t1\nachievement\tgood\t100\nachievement\tbad\tlots\nnonsense\nleaderboard\tlb\t7\n";
    LogCapture log;
    LocalGamesService service(folder.path);
    EXPECT_TRUE(service.IsAuthenticated());
    EXPECT_EQ(service.AchievementProgress("good"), 100.0);
    EXPECT_FALSE(service.AchievementProgress("bad").has_value());
    EXPECT_EQ(service.BestScore("lb"), 7);
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable line skipped"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "games-service.txt:4:"));
}

TEST(LocalGamesService, ARandomFileIsCopiedBeforeItIsReplacedAndQuotedOnlyAsEscapedText)
{
    Folder folder;
    const std::string path = folder.path + "/" + LocalGamesService::kFileName;
    std::string random = "leaderboard\tlb\t7\n";
    for (int i = 0; i < 400; ++i)
    {
        random += char((i * 37 + 11) % 256);
    }
    random += "\x1b[2J\n";
    std::ofstream(path, std::ios::binary) << random;
    LogCapture log;
    LocalGamesService service(folder.path);
    EXPECT_EQ(service.BestScore("lb"), 7);
    EXPECT_LE(log.Count(LogLevel::Warning, "unreadable line skipped"), 5) << "a flood of lines is counted, not logged";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the file as it was is kept as " + path + ".corrupt"));
    for (const auto& entry : log.Entries())
    {
        for (unsigned char c : entry.text)
        {
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte " << int(c) << " in: " << entry.text;
        }
    }
    EXPECT_TRUE(Outcome([&](auto done) { service.Authenticate(done); })); // the file is rewritten
    std::ifstream copy(path + ".corrupt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), random) << "the copy holds the file as it was";
}

TEST(LocalGamesService, ANamedPipeForItsFileIsRefusedWithoutWaiting)
{
    Folder folder;
    const std::string path = folder.path + "/" + LocalGamesService::kFileName;
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    LogCapture log;
    LocalGamesService service(folder.path);
    EXPECT_FALSE(service.IsAuthenticated());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "it is a named pipe, not a regular file; starting signed out"));
}
