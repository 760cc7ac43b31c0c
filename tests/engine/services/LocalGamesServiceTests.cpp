// The local desktop games service: sign-in, achievement progress and leaderboard bests (with the
// date each was set) survive a restart (a new service on the same folder); files of older versions
// load; requests while signed out or with ids that would break the file are refused; a failed
// write keeps the stored state; unreadable lines are skipped; a file that cannot be read at all is
// moved aside and the service starts empty; the views go to the game's presenter when it has one.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/services/LocalGamesService.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace engine;
using namespace std::string_literals;

namespace
{
// Owns one temporary directory for a test. Tests declare it before the services that use it, so on
// scope exit the services are destroyed first and the directory goes last.
struct Folder
{
    std::string path;
    Folder()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "swarmline-gs-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    // The removal is recursive because tests leave pipes, subfolders and ".corrupt" files behind,
    // not just the state file.
    ~Folder() { std::filesystem::remove_all(path); }
};

/// Runs a request and returns what its completion said (false when it never called back).
template <class F> bool Outcome(F&& request)
{
    // Starting at false makes a dropped completion look like a refusal. EXPECT_TRUE therefore also
    // proves the callback ran, while EXPECT_FALSE cannot tell a refusal from silence.
    bool result = false;
    // The completion holds a reference to a local variable, so it has to run before this function
    // returns. A service that answered later would write to a dead variable.
    request([&](bool ok) { result = ok; });
    return result;
}
} // namespace

TEST(LocalGamesService, KeepsSignInProgressAndBestsAcrossARestart)
{
    // The inner block destroys the first service before the second is built, so whatever the
    // second one knows has come from the folder.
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
        // 80 is below the stored 120. The report still succeeds, since success means the request
        // was handled, and the restart below finds 120.
        EXPECT_TRUE(Outcome([&](auto done) { service.ReportScore(80, "lb", done); }));
    }
    LocalGamesService restarted(folder.path);
    EXPECT_TRUE(restarted.IsAuthenticated());
    // AchievementProgress returns an optional. Comparing it with a plain number also fails when it
    // is empty, so no separate has_value check is needed.
    EXPECT_EQ(restarted.AchievementProgress("ach_a"), 100.0);
    EXPECT_EQ(restarted.AchievementProgress("ach b"), 40.0);
    EXPECT_EQ(restarted.BestScore("lb"), 120);
    EXPECT_FALSE(restarted.AchievementProgress("other").has_value());
    // Signing out has to reach the file before the call returns: the next line builds another
    // service on the folder while this one is still alive.
    ASSERT_TRUE(restarted.SignOut());
    EXPECT_FALSE(LocalGamesService(folder.path).IsAuthenticated());
}

// The state file holds one record per line with tab-separated fields, so an id containing a tab or
// a line break would change how the file reads back.
TEST(LocalGamesService, RefusesIdsAndPercentsThatWouldBreakTheFile)
{
    Folder folder;
    LocalGamesService service(folder.path);
    ASSERT_TRUE(Outcome([&](auto done) { service.Authenticate(done); }));
    // The third id shows the danger: written as it stands, its newline would end the record and
    // "achievement, x, 100" would follow as a forged record of its own.
    for (const char* bad : {"", "a\tb", "a\nachievement\tx\t100", "cr\r"})
    {
        EXPECT_FALSE(Outcome([&](auto done) { service.ReportProgress(bad, 100, done); })) << bad;
        EXPECT_FALSE(Outcome([&](auto done) { service.ReportScore(1, bad, done); })) << bad;
    }
    // NaN compares false with everything, so a range check that only looks for values below 0 or
    // above 100 would let it through.
    for (double percent : {-1.0, 100.5, std::nan("")})
    {
        EXPECT_FALSE(Outcome([&](auto done) { service.ReportProgress("ok", percent, done); })) << percent;
    }
    // A new service reads the folder again, which shows that the refused percents were not stored
    // either.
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
    // This service must load the good file before the next lines swap it for a directory. In the
    // other order, it would meet the directory while loading and move it aside.
    LocalGamesService service(folder.path);
    std::filesystem::remove(service.FilePath());
    std::filesystem::create_directory(service.FilePath()); // the target cannot be replaced
    // Capturing starts after the setup, so the count of one error below belongs to the failed
    // report alone.
    LogCapture log;
    EXPECT_FALSE(Outcome([&](auto done) { service.ReportScore(50, "lb", done); }));
    // 50 beats 10, but a best that could not be stored must not show in memory either, or it would
    // vanish at the next start.
    EXPECT_EQ(service.BestScore("lb"), 10) << "the state follows what is stored";
    EXPECT_EQ(log.Count(LogLevel::Error, "Games service: could not store its state"), 1);
}

TEST(LocalGamesService, SkipsUnreadableLinesAndKeepsTheRest)
{
    Folder folder;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the service opens it. Lines four ("lots" is no percent) and five ("nonsense") are the
    // two bad ones; the comment line is not counted as bad.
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

TEST(LocalGamesService, ABinaryFileIsMovedAsideWholeAndQuotedOnlyAsEscapedText)
{
    Folder folder;
    const std::string path = folder.path + "/" + LocalGamesService::kFileName;
    // The file opens with a perfectly readable record, so the test can tell refusing the whole
    // file from skipping its bad lines.
    std::string random = "leaderboard\tlb\t7\n";
    // 37 is odd, so i * 37 + 11 runs through all 256 byte values in the first 256 rounds (11, 48,
    // 85 and so on). NUL, control bytes and invalid UTF-8 are thus all present.
    for (int i = 0; i < 400; ++i)
    {
        random += char((i * 37 + 11) % 256);
    }
    // An escape sequence that clears a terminal: printed raw from a log, it would act on the
    // screen of whoever reads it.
    random += "\x1b[2J\n";
    std::ofstream(path, std::ios::binary) << random;
    LogCapture log;
    LocalGamesService service(folder.path);
    EXPECT_FALSE(service.BestScore("lb").has_value()) << "a file that is not text is not half-believed";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Games service: cannot read its file"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "it is kept as " + path + ".corrupt"));
    for (const auto& entry : log.Entries())
    {
        // The bytes are read as unsigned because, where char is signed, those from 0x80 up would
        // turn negative. The range also rejects line breaks inside a message.
        for (unsigned char c : entry.text)
        {
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte " << int(c) << " in: " << entry.text;
        }
    }
    EXPECT_TRUE(Outcome([&](auto done) { service.Authenticate(done); })); // a new file is written
    // The copy is compared only after the sign-in has written a new file, so this also shows that
    // the write left the ".corrupt" file alone.
    std::ifstream copy(path + ".corrupt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), random) << "the file as it was is kept";
}

TEST(LocalGamesService, AFileThatCannotBeReadIsRenamedBesideItAndTheServiceStartsEmpty)
{
    // One way the state file can be unusable: how to create it at the given path, and the words
    // the warning must contain.
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason; ///< in the one message
    };
    // Returns a function that writes the given bytes. The NUL case passes a string literal with
    // the s suffix, which keeps its full length; a plain literal would end at the NUL.
    auto write = [](std::string bytes)
    { return [bytes](const std::string& path) { std::ofstream(path, std::ios::binary) << bytes; }; };
    // clang-format off
    const Case cases[] = {
        {"a NUL byte",          write("signed-in\t1\n\0leaderboard\tlb\t9\n"s), "is not a text file"},
        {"broken UTF-8",        write("signed-in\t1\nleaderboard\tlb\t9\xff\xfe\n"),              "is not a text file"},
        {"no readable line",    write("{\"signed-in\": true}\n[leaderboards]\n"),                "not one line of"},
        {"a named pipe",        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "named pipe"},
        {"a folder",            [](const std::string& p) { std::filesystem::create_directory(p); },  "folder"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Folder folder;
        const std::string path = folder.path + "/" + LocalGamesService::kFileName;
        c.make(path);
        // The capture has to exist before the service, because loading and its warning happen in
        // the constructor.
        LogCapture log;
        LocalGamesService service(folder.path);
        EXPECT_FALSE(service.IsAuthenticated());
        EXPECT_TRUE(service.Leaderboards().empty());
        // The case with no readable line has two bad lines, yet they must not add a skipped-line
        // warning each to the message about the file.
        EXPECT_EQ(log.Entries().size(), 1u) << "one clear message";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as " + path + ".corrupt and the service starts empty"));
        // symlink_status looks at the name itself without following links or opening anything, so
        // it suits a pipe or a folder as well as a file.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".corrupt")));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << "moved, not copied";
        EXPECT_TRUE(Outcome([&](auto done) { service.Authenticate(done); }));
        EXPECT_TRUE(LocalGamesService(folder.path).IsAuthenticated()) << "the new file is the service's";
    }
}

TEST(LocalGamesService, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    Folder folder;
    const std::string path = folder.path + "/" + LocalGamesService::kFileName;
    const std::string bytes = "leaderboard\tlb\t9\n\0"s;
    std::ofstream(path, std::ios::binary) << bytes;
    // The hook fails just the rename that involves a ".corrupt" name, with EACCES; returning 0
    // lets the other steps run normally.
    AtomicFile::FaultHook previous = AtomicFile::SetFaultHook(
        [](FileStep step, const std::string& file)
        { return step == FileStep::Rename && file.find(".corrupt") != std::string::npos ? EACCES : 0; });
    LogCapture log;
    LocalGamesService service(folder.path);
    // The earlier hook is put back before the sign-in, so the refusal below comes from the
    // service's own state and not from an injected fault.
    AtomicFile::SetFaultHook(previous);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot move it aside"), 1);
    EXPECT_FALSE(Outcome([&](auto done) { service.Authenticate(done); }));
    std::ifstream kept(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
}

TEST(LocalGamesService, ABestKeepsTheDateItWasSetAndFilesWithoutDatesLoad)
{
    Folder folder;
    const std::string path = folder.path + "/" + LocalGamesService::kFileName;
    // A file as older versions wrote it: three fields on a leaderboard line.
    std::ofstream(path) << "# swarmline local games service: signed-in 0|1, achievement ID PERCENT, leaderboard ID "
                           "SCORE\nsigned-in\t1\nachievement\tach_a\t100\nleaderboard\tlb\t40\nleaderboard\tother\t5\n";
    int64_t now = 1798200000; // 2026-12-25T12:00:00Z
    {
        LogCapture log;
        // The clock is passed in and reads `now` by reference, so the test moves time by changing
        // the variable.
        LocalGamesService service(folder.path, [&] { return now; });
        EXPECT_TRUE(log.Entries().empty()) << "an old file is not a damaged one";
        EXPECT_TRUE(service.IsAuthenticated());
        EXPECT_EQ(service.AchievementProgress("ach_a"), 100.0);
        ASSERT_TRUE(service.LeaderboardBest("lb").has_value());
        EXPECT_EQ(service.LeaderboardBest("lb")->score, 40);
        EXPECT_EQ(service.LeaderboardBest("lb")->setAtUtc, 0) << "not recorded";
        EXPECT_TRUE(Outcome([&](auto done) { service.ReportScore(30, "lb", done); }));
        EXPECT_EQ(service.LeaderboardBest("lb")->setAtUtc, 0) << "a lower score leaves the best and its date";
        now += 3600;
        // 75 beats 40, so the best takes the clock's present value, one hour after the start:
        // 13:00:00Z in the file.
        EXPECT_TRUE(Outcome([&](auto done) { service.ReportScore(75, "lb", done); }));
    }
    // No clock is passed here, so the date checked below can only have come from the file.
    LocalGamesService restarted(folder.path);
    EXPECT_EQ(restarted.LeaderboardBest("lb")->score, 75);
    EXPECT_EQ(restarted.LeaderboardBest("lb")->setAtUtc, 1798200000 + 3600);
    EXPECT_EQ(restarted.LeaderboardBest("other")->setAtUtc, 0) << "an undated best stays undated";
    std::ifstream file(path);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    EXPECT_NE(text.find("leaderboard\tlb\t75\t2026-12-25T13:00:00Z\n"), std::string::npos) << text;
    // The newline directly after the 5 shows that an undated best is written back with three
    // fields and no empty fourth one.
    EXPECT_NE(text.find("leaderboard\tother\t5\n"), std::string::npos) << text;
}

// A bad date costs the whole record, score included, while the sign-in line above it still loads.
// The dates fail in different ways: a day not in the calendar, a space for the T, a missing Z, a
// plain word.
TEST(LocalGamesService, ADateThatIsNotAMomentMakesItsLineUnreadable)
{
    for (const char* date : {"2026-02-30T10:00:00Z", "2026-12-25 13:00:00", "2026-12-25T13:00:00", "yesterday", ""})
    {
        SCOPED_TRACE(date);
        Folder folder;
        std::ofstream(folder.path + "/" + LocalGamesService::kFileName)
            << "signed-in\t1\nleaderboard\tlb\t7\t" << date << "\n";
        LogCapture log;
        LocalGamesService service(folder.path);
        EXPECT_TRUE(service.IsAuthenticated());
        EXPECT_FALSE(service.BestScore("lb").has_value());
        EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable line skipped"), 1);
    }
}

TEST(LocalGamesService, ViewsGoToTheInstalledPresenterElseToTheLog)
{
    Folder folder;
    EngineSettings settings;
    settings.dataFolder = folder.path;
    Engine run(settings); // the presenter belongs to one run
    LocalGamesService service(folder.path);
    LogCapture log;
    service.ShowLeaderboardUI();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Games service: leaderboards (0)"));
    std::vector<LocalGamesService::View> shown;
    // The presenter is set on the class, not on one service, so it is handed the service whose
    // view was asked for; the address check confirms which one.
    LocalGamesService::SetViewPresenter(
        [&](const LocalGamesService& s, LocalGamesService::View view)
        {
            EXPECT_EQ(&s, &service);
            shown.push_back(view);
        });
    service.ShowAchievementsUI();
    service.ShowLeaderboardUI();
    EXPECT_EQ(shown, (std::vector{LocalGamesService::View::Achievements, LocalGamesService::View::Leaderboards}));
    // Once a presenter is installed, the log line is not written in addition to calling it.
    EXPECT_EQ(log.Count(LogLevel::Info, "Games service: achievements"), 0);
}

// Opening a pipe for reading normally blocks until a writer appears, and this test has none. A
// service that simply opened the file would hang here instead of failing.
TEST(LocalGamesService, ANamedPipeForItsFileIsRefusedWithoutWaiting)
{
    Folder folder;
    const std::string path = folder.path + "/" + LocalGamesService::kFileName;
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    LogCapture log;
    LocalGamesService service(folder.path);
    EXPECT_FALSE(service.IsAuthenticated());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "it is a named pipe, not a regular file"));
}
