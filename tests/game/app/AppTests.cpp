// The swarmline program's own checks: where it finds its assets, the data folder it refuses, and
// flags whose values it cannot honour, run as a user would.
#include "game/app/AssetsFolder.h"
#include "game/app/CommandLine.h"
#include "game/app/GameRuntime.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Some tests call FindAssetsFolder, PrepareDataFolder and ParseCommandLine directly; others start
// the built program through a shell and read its exit status and text. The fixture makes a scratch
// folder before each test and removes it afterwards. Path only names a place inside that folder,
// so a test must create whatever files its case needs, and a name with nothing behind it serves as
// a missing folder.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("swarmline-app-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void MakeAssets(const std::string& folder) const
    {
        fs::create_directories(fs::path(folder) / "data");
        // The stream is a temporary, closed at the end of this statement, so the marker is on disk
        // before a lookup runs.
        std::ofstream(fs::path(folder) / kAssetsMarker) << "<Characters/>";
    }
    fs::path m_dir;
};

struct GameRun
{
    int exitCode = -1;
    std::string output; ///< stdout and stderr
};

GameRun Game(const std::string& args)
{
    GameRun r;
    // The shell splits args, so callers put paths in single quotes. Output is read to its end
    // before pclose collects the status.
    std::FILE* p = ::popen(("'" SWARMLINE_GAME "' " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while (p != nullptr && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
    {
        r.output.append(buf, n);
    }
    int status = p != nullptr ? ::pclose(p) : -1;
    // A failed popen leaves status at -1, which WIFEXITED does not take for a normal exit, so
    // exitCode is -1, as it is after a signal.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TEST_F(AppTest, AssetsAreLookedForBesideTheProgramThenInTheEnvironmentThenInTheSourceTree)
{
    const std::string installed = Path("prefix/share/swarmline");
    const std::string program = Path("prefix/bin/swarmline");
    const std::string env = Path("env-assets");
    const std::string source = Path("source/assets");
    MakeAssets(env);
    MakeAssets(source);
    // The installed folder does not exist yet, so the lookup goes on to env, and to the source
    // tree when env is empty. MakeAssets(installed) below then changes the answer.
    EXPECT_EQ(FindAssetsFolder(program, env, source).folder, env);
    EXPECT_EQ(FindAssetsFolder(program, "", source).folder, source);
    MakeAssets(installed);
    EXPECT_EQ(FindAssetsFolder(program, env, source).folder, installed) << "the installed copy comes first";

    EXPECT_EQ(FindAssetsFolder(Path("elsewhere/bin/swarmline"), Path("chosen"), source).folder, Path("chosen"))
        << "a folder named in the environment is taken as it is";

    // An empty environment value adds no entry to tried, hence two places and not three.
    AssetsLookup none = FindAssetsFolder(Path("elsewhere/bin/swarmline"), "", Path("no-source"));
    EXPECT_TRUE(none.folder.empty());
    ASSERT_EQ(none.tried.size(), 2u);
    EXPECT_EQ(none.tried[0], Path("elsewhere/share/swarmline") + " (beside the program)");
    EXPECT_EQ(none.tried[1], Path("no-source") + " (the source tree it was built from)");
}

TEST_F(AppTest, UnusableDataFoldersAreNamedWhatIsWrongWithThem)
{
    std::ofstream(Path("a-file")) << "x";
    EXPECT_EQ(PrepareDataFolder(Path("a-file")), "the data folder '" + Path("a-file") + "' is not a folder");
    // No folder can be made beneath a plain file.
    EXPECT_NE(PrepareDataFolder(Path("a-file/below")).find("cannot be created"), std::string::npos);
    EXPECT_EQ(PrepareDataFolder(Path("new/folder")), "");
    EXPECT_TRUE(fs::is_directory(Path("new/folder")));
}

TEST_F(AppTest, TheGameRefusesADataFolderItCannotSaveInto)
{
    std::ofstream(Path("a-file")) << "x";
    for (const std::string& folder : {Path("a-file"), Path("a-file/below")})
    {
        GameRun r = Game("--headless --frames 1 --data-dir '" + folder + "'");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("swarmline: the data folder '" + folder + "'"), std::string::npos) << r.output;
    }
}

TEST_F(AppTest, FrameCountsBeyondWhatARunCanCountAreRefused)
{
    EXPECT_EQ(ParseCommandLine({"--frames", "2147483647"}).error, "");
    // One above 2147483647, the largest signed 32-bit number.
    EXPECT_EQ(ParseCommandLine({"--frames", "2147483648"}).error,
              "swarmline: --frames needs a whole number from 1 to 2147483647, not '2147483648'");
    GameRun r = Game("--headless --frames 2147483648 --screenshot '" + Path("shot.png") + "'");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_FALSE(fs::exists(Path("shot.png")));
}
