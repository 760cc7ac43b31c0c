// Preferences across engine runs, the atomic file write, and log capture.
#include "CoreFixture.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "tests/support/FileFaults.h"

#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

using namespace engine;
using coretest::JournalTest;
namespace fs = std::filesystem;

namespace
{

// Copies the whole stream buffer, line ends included. A file that cannot be opened also gives an
// empty string, so comparing with "" does not prove that the file exists.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lists names without their folder, and subfolders by name only, without going into them. The
// iteration order is unspecified, so an exact ElementsAre match suits only folders with a single
// entry.
std::vector<std::string> FolderEntries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
    {
        names.push_back(e.path().filename().string());
    }
    return names;
}

using Preferences = JournalTest;

TEST_F(Preferences, IntsAndFloatsSurviveANewEngineOnTheSameFolder)
{
    PlayerPrefs::SetInt("LevelIterator", 12);
    PlayerPrefs::SetInt("Negative", -7);
    PlayerPrefs::SetFloat("MusicVolume", 0.35f);
    // Small enough to print as 0.000000 with six fixed decimals, so it shows whether the text form
    // keeps the full precision of a float.
    PlayerPrefs::SetFloat("Tiny", 1.0e-7f);
    // In the file, spaces separate type, key and value. A key with spaces and a percent sign comes
    // back only if both are written in a form that the reader can undo.
    PlayerPrefs::SetInt("odd key %with spaces", 3);
    PlayerPrefs::SetInt("Removed", 1);
    PlayerPrefs::DeleteKey("Removed");
    Step(); // written at the end of the frame
    EXPECT_THAT(FolderEntries(m_dir), ::testing::ElementsAre("prefs.txt")) << "no temporary file left behind";

    // From here on the values have to come from the file, because the engine that held them is
    // gone.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelIterator"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("Negative"), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.35f) << "floats come back bit for bit";
    EXPECT_EQ(PlayerPrefs::GetFloat("Tiny"), 1.0e-7f);
    EXPECT_EQ(PlayerPrefs::GetInt("odd key %with spaces"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Removed"));
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("LevelIterator", 2.5f), 2.5f) << "an int is not read as a float";

    // Changes made in the last frame before the engine ends are written too.
    PlayerPrefs::SetInt("LevelIterator", 13);
    // No Step lies between the change and the restart, so the write must happen while the old
    // engine shuts down.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelIterator"), 13);
    // The deletion has to reach the file as well, or the next engine would read MusicVolume back.
    PlayerPrefs::DeleteAll();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicVolume"));
}

TEST_F(Preferences, ALastLineCutOffIsSkippedWithAWarning)
{
    // The engine ends before the file is made, so its own write at shutdown cannot replace the
    // contents prepared here.
    m_engine.reset();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Boot reads it. "1" is a valid number, so the missing line end is the only sign that digits
    // were lost.
    std::ofstream(m_dir / "prefs.txt") << "i FirstBoot 1\ni LevelReached 1"; // "...12\n" cut short
    // The capture must exist before Boot, since the file is read and the warning given during
    // start-up.
    LogCapture log;
    Boot();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstBoot"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelReached")) << "a cut value is not taken as the value";
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "prefs.txt:2: the last line is cut off (no line end): \"i LevelReached 1\" skipped"));
}

TEST_F(Preferences, AnUnreadableLineIsSkippedWithAWarningAndTheRestKept)
{
    m_engine.reset();
    {
        // The block closes the stream before Boot. Of the nine lines, 2, 3, 4, 5 and 7 are
        // unreadable: no known form, letters after digits, a number above 2147483647, an unknown
        // type letter and a broken escape. The blank eighth line is skipped without a warning.
        std::ofstream out(m_dir / "prefs.txt");
        out << "i FirstBoot 1\n"
               "garbage line here\n"
               "i Broken 12abc\n"
               "i Overflow 99999999999\n"
               "x Unknown 3\n"
               "f SFXVolume 0.5\n"
               "i Cut%4\n"
               "\n"
               "i MuteToggle 1\n";
    }
    LogCapture log;
    Boot();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstBoot"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("SFXVolume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("MuteToggle"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Broken"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Overflow")) << "a value outside the int range is not wrapped around";
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable preference line"), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.txt:2:"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.txt:4:"));

    // The next write keeps the good values and drops the bad lines.
    PlayerPrefs::SetInt("FirstBoot", 0);
    // The changed value makes the engine write the file again from the values it holds, and the
    // skipped lines are not among them.
    Step();
    Restart();
    // The same capture is still listening after the restart. A total that stays at 5 shows that
    // the second reading met no bad line.
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("MuteToggle"), 1);
}

// --- FileSystem -------------------------------------------------------------------------------

using AtomicWrite = JournalTest;

TEST_F(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryFile)
{
    const std::string path = (m_dir / "MainData.QAV").string();
    std::string error;
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "old contents", 12, &error)) << error;
    // Shorter than the first text, 3 bytes against 12, so a tail of the old contents would show if
    // the file were merely overwritten from its start.
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "new", 3, &error)) << error;
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_THAT(FolderEntries(m_dir), ::testing::ElementsAre("MainData.QAV"));
    auto bytes = FileSystem::ReadAll(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 3u);
    // A length of 0 is a valid write that leaves an empty file, and the error pointer may be left
    // out.
    EXPECT_TRUE(FileSystem::WriteAtomic(path, "", 0));
    EXPECT_EQ(ReadText(path), "");
    EXPECT_TRUE(FileSystem::Delete(path));
    EXPECT_FALSE(FileSystem::Exists(path));
    // A missing file gives an empty optional instead of zero bytes, which keeps it apart from the
    // empty file written above. The message names the file.
    EXPECT_FALSE(FileSystem::ReadAll(path, &error).has_value());
    EXPECT_THAT(error, ::testing::HasSubstr("MainData.QAV"));
}

TEST_F(AtomicWrite, AFailedReplaceReportsTheErrorAndLeavesNoTemporaryFile)
{
    // The target is a folder: the rename fails, whoever runs the test.
    const fs::path target = m_dir / "taken";
    // The folder has something inside it, so it cannot be replaced by a rename as an empty one
    // might be on some systems.
    fs::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAtomic(target.string(), "x", 1, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("taken"));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_THAT(FolderEntries(m_dir), ::testing::ElementsAre("taken"));
}

TEST_F(AtomicWrite, AFailingWriteToAReadOnlyFolderKeepsTheOldFile)
{
    const fs::path folder = m_dir / "locked";
    fs::create_directories(folder);
    const std::string path = (folder / "VSData.QAV").string();
    // Puts the old contents in place while the folder can still be written.
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "cash=10", 7));
    std::string error;
    {
        // The guard lives only in this block, so the failing write is the one thing tried while
        // the folder is locked, and the checks after it run without the lock.
        testing_support::ReadOnlyFolder locked(folder.string());
        EXPECT_FALSE(FileSystem::WriteAtomic(path, "cash=0", 6, &error));
    }
    EXPECT_THAT(error, ::testing::HasSubstr("VSData.QAV"));
    EXPECT_EQ(ReadText(path), "cash=10");
}

// --- Logging ----------------------------------------------------------------------------------

TEST(Logging, ACaptureSeesEveryLevelAndNestedCapturesEachSeeEverything)
{
    LogCapture outer;
    Log::Info("boot");
    {
        LogCapture inner;
        Log::Warning("pool 'FX' is empty");
        Log::Error("save file unreadable");
        Log::Write(LogLevel::Info, "written");
        // The inner capture began after "boot" and so holds three entries, while the outer one
        // ends with five: "boot", these three and "after".
        EXPECT_EQ(inner.Entries().size(), 3u);
        EXPECT_TRUE(inner.Contains(LogLevel::Warning, "'FX'"));
        EXPECT_FALSE(inner.Contains(LogLevel::Error, "'FX'")) << "levels are kept apart";
        EXPECT_EQ(inner.Count(LogLevel::Info), 1);
    }
    Log::Info("after");
    EXPECT_EQ(outer.Entries().size(), 5u);
    // "boot", "written" and "after" are the three Info entries. Log::Write with a level counts the
    // same as the named call for that level.
    EXPECT_EQ(outer.Count(LogLevel::Info), 3);
    EXPECT_EQ(outer.Entries().back().text, "after");
    EXPECT_EQ(LogLevelName(LogLevel::Warning), "warning");
    outer.Clear();
    EXPECT_TRUE(outer.Entries().empty());
}

} // namespace
