// Nothing is lost: a save cut at every offset is kept aside and the game starts fresh; a partly
// read save is copied before it is replaced; a missing save is recovered from what an interrupted
// start left; a failing write keeps the old file and the progress in memory; a process killed at
// random moments while starting or saving always leaves the old or the new progress.
#include "engine/core/Log.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"
#include "tests/support/FileFaults.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using namespace progress_test;
using testing_support::TempDir;

namespace
{
/// A folder on tmpfs when there is one (syncing costs nothing there), removed when done.
struct FastDir
{
    std::string path;
    FastDir()
    {
        std::string base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/swarmline-progress-XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~FastDir() { std::filesystem::remove_all(path); }
};

} // namespace

TEST(SaveFileSafety, ASaveCutAtAnyOffsetIsKeptAsideAndTheGameStartsFresh)
{
    FastDir dir;
    ProgressScene scene(dir.path);
    auto full = SaveDataCodec::Read(fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV"));
    ASSERT_TRUE(full.Ok());
    std::vector<uint8_t> good = SaveDataCodec::Write(full.Value()).Take();
    const std::string path = scene.SavePath();
    LogCapture log;
    for (size_t n = 0; n < good.size(); ++n)
    {
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        WriteFile(path, cut);
        scene.data->InitDataManager();
        ASSERT_EQ(ReadFile(path + ".corrupt"), cut) << "offset " << n << ": the cut file is not kept aside";
        auto rewritten = SaveDataCodec::Read(ReadFile(path));
        ASSERT_TRUE(rewritten.Ok()) << "offset " << n << ": " << rewritten.ErrorMessage();
        ASSERT_EQ(rewritten.Value().playerData->Level, 1) << "offset " << n;
        ASSERT_EQ(log.Count(LogLevel::Error, "Error loading save file! Overwriting new one..."), 1) << "offset " << n;
        std::filesystem::remove(path + ".corrupt");
        log.Clear();
    }
    // The whole file loads.
    WriteFile(path, good);
    scene.data->InitDataManager();
    EXPECT_EQ(scene.data->GetCurrLevel(), 37);
}

TEST(SaveFileSafety, AWriteIntoAReadOnlyFolderKeepsTheOldFile)
{
    TempDir dir;
    ProgressScene scene(dir.Path());
    scene.data->GetPlayerData()->Level = 4;
    scene.data->Save();
    std::vector<uint8_t> before = ReadFile(scene.SavePath());
    int saves = 0;
    Connection c(GameDataManager::gameSaved, [&] { ++saves; });
    LogCapture log;
    {
        testing_support::ReadOnlyFolder locked(dir.Path());
        scene.data->GetPlayerData()->Level = 5;
        scene.data->Save();
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "Save file not saved; the previous file is kept"), 1);
    EXPECT_EQ(saves, 0) << "a failed write is not reported as a save";
    EXPECT_EQ(ReadFile(scene.SavePath()), before);
    EXPECT_EQ(scene.data->GetCurrLevel(), 5);
}

TEST(SaveFileSafety, APartlyReadSaveIsCopiedAsideBeforeItIsReplacedAndNeverLost)
{
    // rich_save holds a character record, which the empty catalogue cannot take: it is dropped,
    // so the file must be kept before the rewrite.
    const std::vector<uint8_t> rich = fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV");
    TempDir dir;
    ProgressScene scene(dir.Path());
    const std::string path = scene.SavePath();
    {
        // No copy can be made (a full disk): the file is left exactly as it was.
        WriteFile(path, rich);
        LogCapture log;
        testing_support::ScopedFileFault full(FileStep::Write, ENOSPC,
                                              [](const std::string& file)
                                              { return file.find(".corrupt") != std::string::npos; });
        scene.data->InitDataManager();
        EXPECT_EQ(ReadFile(path), rich);
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
        EXPECT_EQ(log.Count(LogLevel::Error, "no copy of it could be kept, so it is left as it is"), 1);
        EXPECT_EQ(scene.data->GetCurrLevel(), 37) << "the progress that mapped is in play";
    }
    // The copy is made, the new file cannot be put in place: both hold the original.
    {
        WriteFile(path, rich);
        testing_support::ScopedFileFault renameFails(FileStep::Rename, EIO, "/MainData.QAV");
        scene.data->InitDataManager();
        EXPECT_EQ(ReadFile(path), rich);
    }
    EXPECT_EQ(ReadFile(path + ".corrupt"), rich);
    // Without faults: the copy is kept and the file holds what mapped.
    std::filesystem::remove(path + ".corrupt");
    WriteFile(path, rich);
    scene.data->InitDataManager();
    EXPECT_EQ(ReadFile(path + ".corrupt"), rich);
    EXPECT_EQ(ReadSave(dir.Path()).playerData->Level, 37);
}

TEST(SaveFileSafety, AMissingSaveIsRecoveredFromTheNewestCopyOrALeftoverTemporaryFile)
{
    const std::vector<uint8_t> rich = fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV");
    SaveData older = SaveDataCodec::Read(fixtures::ReadBytes(fixtures::NrbfDir() + "fresh_save.QAV")).Take();
    older.playerData->Level = 5;
    const std::vector<uint8_t> olderBytes = SaveDataCodec::Write(older).Take();
    pid_t gone = ::fork(); // a pid of a process that has ended
    if (gone == 0)
    {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::string tempName = "/.MainData.QAV.tmp-" + std::to_string(gone) + "-3";
    for (const std::string& leftover : {std::string("/MainData.QAV.corrupt"), tempName})
    {
        SCOPED_TRACE(leftover);
        TempDir dir;
        ProgressScene scene(dir.Path());
        const std::string path = scene.SavePath();
        std::filesystem::remove(path);
        WriteFile(path + ".corrupt.1", olderBytes);
        std::filesystem::last_write_time(path + ".corrupt.1",
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        WriteFile(dir.Path() + leftover, rich);
        LogCapture log;
        scene.data->InitDataManager();
        EXPECT_EQ(scene.data->GetCurrLevel(), 37) << "the newest leftover wins";
        EXPECT_EQ(ReadSave(dir.Path()).playerData->Level, 37);
        EXPECT_EQ(log.Count(LogLevel::Warning, "was missing; recovered the progress from " + dir.Path() + leftover), 1);
        // What could not be taken over (the character record) is still on disk.
        EXPECT_EQ(ReadFile(path + ".corrupt"), rich);
    }
}

TEST(SaveFileSafety, ANamedPipeInPlaceOfTheSaveIsMovedAsideWithoutWaitingOnIt)
{
    TempDir dir;
    ProgressScene scene(dir.Path());
    const std::string path = scene.SavePath();
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    LogCapture log;
    scene.data->InitDataManager();
    EXPECT_EQ(log.Count(LogLevel::Error, path + " is a named pipe, not a file"), 1);
    EXPECT_TRUE(std::filesystem::is_fifo(path + ".corrupt"));
    EXPECT_EQ(ReadSave(dir.Path()).playerData->Level, 1);
}

TEST(SaveFileSafety, AStartKilledAtAnyMomentLosesNoProgress)
{
    const std::vector<uint8_t> rich = fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV");
    FastDir dir;
    ProgressScene scene(dir.path);
    const std::string path = scene.SavePath();
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round)
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        {
            std::filesystem::remove(entry.path());
        }
        WriteFile(path, rich);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            scene.data->InitDataManager(); // the start-up's load, copy and rewrite
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        scene.data->InitDataManager(); // the next start
        ASSERT_EQ(scene.data->GetCurrLevel(), 37) << "round " << round;
        ASSERT_EQ(ReadFile(path + ".corrupt"), rich) << "round " << round << ": the character record is gone";
    }
}

TEST(SaveFileSafety, ATargetThatIsADirectoryFailsCleanlyAndTheProgressIsWrittenLater)
{
    TempDir dir;
    ProgressScene scene(dir.Path());
    scene.data->GetPlayerData()->Level = 4;
    std::filesystem::remove(scene.SavePath());
    std::filesystem::create_directory(scene.SavePath());
    int saves = 0;
    Connection c(GameDataManager::gameSaved, [&] { ++saves; });
    LogCapture log;
    scene.data->Save();
    EXPECT_EQ(log.Count(LogLevel::Error, "Save file not saved; the previous file is kept"), 1);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(scene.data->GetCurrLevel(), 4) << "the progress in memory is kept";

    std::filesystem::remove(scene.SavePath());
    scene.data->Save();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ReadSave(dir.Path()).playerData->Level, 4);
}

TEST(SaveFileSafety, AKillInTheMiddleOfASaveLeavesAFileThatDecodes)
{
    FastDir dir;
    ProgressScene scene(dir.path);
    std::mt19937 random(7);
    int progressed = 0;
    for (int round = 0; round < 25; ++round)
    {
        scene.data->InitDataManager(); // what the last round left: the old progress
        const int32_t old = scene.data->GetCurrLevel();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (;;) // saves until killed
            {
                scene.data->GetPlayerData()->Level += 1;
                scene.data->Save();
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        auto save = SaveDataCodec::Read(ReadFile(scene.SavePath()));
        ASSERT_TRUE(save.Ok()) << "round " << round << ": " << save.ErrorMessage();
        ASSERT_GE(save.Value().playerData->Level, old) << "round " << round << ": progress went back";
        progressed += save.Value().playerData->Level > old ? 1 : 0;
    }
    EXPECT_GT(progressed, 0) << "the child never completed a save: the test proved nothing";
}
