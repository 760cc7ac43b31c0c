// Nothing is lost: a save cut at every offset is kept aside and the game starts fresh; a write
// into a read-only folder, or onto a path that is a directory, logs one error, keeps the old file
// and the progress in memory; a process killed at random moments while saving in a loop always
// leaves a file that decodes.
#include "engine/core/Log.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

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
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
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
    if (::geteuid() == 0)
    {
        GTEST_SKIP() << "running as root, which ignores folder permissions; "
                        "ATargetThatIsADirectoryFailsCleanly covers the failed write";
    }
    TempDir dir;
    ProgressScene scene(dir.Path());
    scene.data->GetPlayerData()->Level = 4;
    scene.data->Save();
    std::vector<uint8_t> before = ReadFile(scene.SavePath());
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
    int saves = 0;
    Connection c(GameDataManager::gameSaved, [&] { ++saves; });
    LogCapture log;
    scene.data->GetPlayerData()->Level = 5;
    scene.data->Save();
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(log.Count(LogLevel::Error, "Save file not saved; the previous file is kept"), 1);
    EXPECT_EQ(saves, 0) << "a failed write is not reported as a save";
    EXPECT_EQ(ReadFile(scene.SavePath()), before);
    EXPECT_EQ(scene.data->GetCurrLevel(), 5);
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
        progressed += save.Value().playerData->Level > 1 ? 1 : 0;
    }
    EXPECT_GT(progressed, 0) << "the child never completed a save: the test proved nothing";
}
