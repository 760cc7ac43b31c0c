// Atomic replace, whole-file reads and moving unreadable files aside, in a scratch folder.
#include "engine/io/AtomicFile.h"
#include "tests/support/FileFaults.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace
{

// Each test works in a folder of its own, so EntryCount() sees just what that test made. That is
// how the tests notice a leftover temporary file without knowing its name.
class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("swarmline-atomic-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a killed run could have the same name once its process id is used
        // again, and its files would upset the counts.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // A folder still without write permission would refuse to have its entries deleted, so the
        // owner's rights come back first.
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // Counts direct entries, names starting with a dot included, so a hidden temporary file raises
    // the result. A folder counts as one, whatever it holds.
    size_t EntryCount() const { return size_t(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator())); }
    fs::path m_dir;
};

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

} // namespace

TEST_F(AtomicFileTest, WriteReplacesTheFileAndLeavesNoTemporary)
{
    ASSERT_TRUE(AtomicFile::Write(Path("MainData.QAV"), Text("first")).Ok());
    ASSERT_TRUE(AtomicFile::Write(Path("MainData.QAV"), Text("second")).Ok());
    auto back = AtomicFile::Read(Path("MainData.QAV"));
    ASSERT_TRUE(back.Ok()) << back.ErrorMessage();
    EXPECT_EQ(back.Value(), Text("second"));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndNamesThePath)
{
    ASSERT_TRUE(AtomicFile::Write(Path("VSData.QAV"), Text("old")).Ok());
    engine::Status s;
    {
        // The block limits the lock to the one write that must fail. The old file has to be
        // written before it, and the status is declared outside so that it can be checked
        // afterwards.
        testing_support::ReadOnlyFolder locked(m_dir.string());
        s = AtomicFile::Write(Path("VSData.QAV"), Text("new"));
    }
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.ErrorMessage().find(Path("VSData.QAV")), std::string::npos) << s.ErrorMessage();
    EXPECT_NE(s.ErrorMessage().find("Permission denied"), std::string::npos) << s.ErrorMessage();
    EXPECT_EQ(AtomicFile::Read(Path("VSData.QAV")).Value(), Text("old"));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, EveryFailingStepOfAWriteKeepsThePreviousFileAndLeavesNothingBehind)
{
    using engine::FileStep;
    // Each row holds the step to break, the errno it reports and a text the message must contain.
    // The first four rows look for the system's wording of the errno, the last three for the name
    // of the step.
    const struct
    {
        FileStep step;
        int error;
        const char* says;
    } cases[] = {
        {FileStep::Create, EROFS, "Read-only file system"},
        {FileStep::Create, EACCES, "Permission denied"},
        {FileStep::Write, ENOSPC, "No space left on device"},
        {FileStep::Sync, EIO, "syncing"},
        {FileStep::Close, EIO, "closing"},
        {FileStep::Rename, EXDEV, "renaming"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.says);
        // Written anew each round, so every case starts from the same known file, and a failed
        // case cannot hide behind the contents left by an earlier one.
        ASSERT_TRUE(AtomicFile::Write(Path("MainData.QAV"), Text("old progress")).Ok());
        engine::Status s;
        {
            testing_support::ScopedFileFault fault(c.step, c.error);
            s = AtomicFile::Write(Path("MainData.QAV"), Text("new progress"));
            // Proves that the write reached the broken step. Without this, a write that failed
            // earlier for some other reason could look like the case being tested.
            EXPECT_GT(fault.Hits(), 0);
        }
        ASSERT_FALSE(s.Ok());
        EXPECT_NE(s.ErrorMessage().find(c.says), std::string::npos) << s.ErrorMessage();
        EXPECT_NE(s.ErrorMessage().find("(the old file is kept)"), std::string::npos) << s.ErrorMessage();
        EXPECT_EQ(AtomicFile::Read(Path("MainData.QAV")).Value(), Text("old progress"));
        EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left";

        // A kept copy fails the same way and leaves the file itself alone.
        {
            testing_support::ScopedFileFault fault(c.step, c.error);
            EXPECT_FALSE(AtomicFile::KeepCopy(Path("MainData.QAV"), Text("copy")).Ok());
        }
        // Still one entry, so the failed copy left neither a .corrupt file nor a temporary one.
        EXPECT_EQ(EntryCount(), 1u);
    }
    // A folder that cannot be synced: the new file is in place and the error says so.
    testing_support::ScopedFileFault fault(FileStep::SyncFolder, EIO);
    // Syncing the folder comes after the rename, so by then the old file is already replaced.
    // Unlike in the cases above, the read below finds the new contents.
    engine::Status s = AtomicFile::Write(Path("MainData.QAV"), Text("new progress"));
    EXPECT_NE(s.ErrorMessage().find("wrote " + Path("MainData.QAV") + " but could not sync"), std::string::npos);
    EXPECT_EQ(AtomicFile::Read(Path("MainData.QAV")).Value(), Text("new progress"));
}

TEST_F(AtomicFileTest, KeepCopyWritesTheNextFreeCorruptNameAndLeftoversListNewestFirst)
{
    ASSERT_TRUE(AtomicFile::Write(Path("MainData.QAV"), Text("current")).Ok());
    for (int round = 0; round < 3; ++round)
    {
        auto kept = AtomicFile::KeepCopy(Path("MainData.QAV"), Text("copy " + std::to_string(round)));
        ASSERT_TRUE(kept.Ok()) << kept.ErrorMessage();
        // Round 0 gives MainData.QAV.corrupt, round 1 adds .1 and round 2 adds .2, so the number
        // starts with the second copy.
        EXPECT_EQ(kept.Value(), Path("MainData.QAV.corrupt") + (round == 0 ? "" : "." + std::to_string(round)));
        ::usleep(10000); // distinct modification times
    }
    EXPECT_EQ(AtomicFile::Read(Path("MainData.QAV")).Value(), Text("current"));
    EXPECT_EQ(AtomicFile::Read(Path("MainData.QAV.corrupt.2")).Value(), Text("copy 2"));
    // Three entries that Leftovers must pass over: a temporary file, a name that merely begins
    // like a copy, and a folder whose name would fit a copy.
    std::ofstream(Path(".MainData.QAV.tmp-1-0")) << "a live writer's";
    std::ofstream(Path("MainData.QAV.corruptx")) << "not a copy";
    fs::create_directory(Path("MainData.QAV.corrupt.7"));
    EXPECT_EQ(AtomicFile::Leftovers(Path("MainData.QAV")),
              (std::vector<std::string>{Path("MainData.QAV.corrupt.2"), Path("MainData.QAV.corrupt.1"),
                                        Path("MainData.QAV.corrupt")}));
}

TEST_F(AtomicFileTest, ReadRefusesNamedPipesAndFoldersWithoutWaiting)
{
    // Opening a pipe for reading normally blocks until some process opens it for writing. Nobody
    // does here, so a Read that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    auto pipe = AtomicFile::Read(Path("pipe"));
    ASSERT_FALSE(pipe.Ok());
    EXPECT_EQ(pipe.ErrorMessage(), "cannot read " + Path("pipe") + ": it is a named pipe, not a regular file");
    EXPECT_EQ(AtomicFile::NonRegularKind(Path("pipe")), "a named pipe");
    auto folder = AtomicFile::Read(m_dir.string());
    EXPECT_EQ(folder.ErrorMessage(), "cannot read " + m_dir.string() + ": it is a folder, not a regular file");
    // This device never reaches an end, so the refusal has to come from its kind and not from
    // reading it through.
    auto device = AtomicFile::Read("/dev/zero");
    EXPECT_EQ(device.ErrorMessage(), "cannot read /dev/zero: it is a device, not a regular file");
}

TEST_F(AtomicFileTest, FailedRenameRemovesTheTemporaryFile)
{
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directories(Path("MainData.QAV/keep"));
    engine::Status s = AtomicFile::Write(Path("MainData.QAV"), Text("new"));
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.ErrorMessage().find("renaming"), std::string::npos) << s.ErrorMessage();
    EXPECT_TRUE(fs::is_directory(Path("MainData.QAV/keep")));
    // The one entry is the folder standing in the target's place; a temporary file left beside it
    // would make two.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, WriteIntoAMissingFolderFails)
{
    // Write does not create parent folders, so the caller has to make them first.
    engine::Status s = AtomicFile::Write(Path("no/such/folder/file"), Text("x"));
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.ErrorMessage().find("No such file or directory"), std::string::npos) << s.ErrorMessage();
}

TEST_F(AtomicFileTest, ReadReportsMissingAndOversizedFiles)
{
    auto missing = AtomicFile::Read(Path("absent"));
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.ErrorMessage(), "cannot read " + Path("absent") + ": No such file or directory");
    ASSERT_TRUE(AtomicFile::Write(Path("big"), std::vector<uint8_t>(100, 7)).Ok());
    // The file has 100 bytes, one more than the limit passed here, so this checks the first size
    // that must be refused.
    auto big = AtomicFile::Read(Path("big"), 99);
    ASSERT_FALSE(big.Ok());
    EXPECT_NE(big.ErrorMessage().find("more than the limit of 99"), std::string::npos);
    auto dir = AtomicFile::Read(m_dir.string());
    EXPECT_FALSE(dir.Ok());
}

TEST_F(AtomicFileTest, MoveAsideKeepsEveryEarlierCopy)
{
    // Every round needs a new write because MoveAside takes the file away. Copy 0 gets the plain
    // .corrupt name, and later rounds take the next number instead of replacing it.
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(AtomicFile::Write(Path("MainData.QAV"), Text("copy " + std::to_string(round))).Ok());
        auto moved = AtomicFile::MoveAside(Path("MainData.QAV"));
        ASSERT_TRUE(moved.Ok()) << moved.ErrorMessage();
    }
    EXPECT_FALSE(fs::exists(Path("MainData.QAV")));
    EXPECT_EQ(AtomicFile::Read(Path("MainData.QAV.corrupt")).Value(), Text("copy 0"));
    EXPECT_EQ(AtomicFile::Read(Path("MainData.QAV.corrupt.1")).Value(), Text("copy 1"));
    EXPECT_EQ(AtomicFile::Read(Path("MainData.QAV.corrupt.2")).Value(), Text("copy 2"));
    // The last round already moved the file, so there is nothing left to move and the call must
    // report failure.
    EXPECT_FALSE(AtomicFile::MoveAside(Path("MainData.QAV")).Ok());
}

TEST_F(AtomicFileTest, WriteRemovesTemporariesLeftByAKilledWriterOnly)
{
    // A process that has ended: its pid names no live process any more.
    pid_t child = ::fork();
    // The child leaves through _exit, which skips the exit handlers it inherited from the test
    // program and keeps it from running on into the rest of the tests.
    if (child == 0)
    {
        ::_exit(0);
    }
    // A failed fork returns -1, which would otherwise end up as the process id in the file names
    // below.
    ASSERT_GT(child, 0);
    // Waiting also reaps the child. Until then its process id stays taken, and a check for a live
    // process could still find it.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The name carries the target's name, the writer's process id and a number: child 4321 gives
    // .MainData.QAV.tmp-4321-0.
    const std::string stale = Path(".MainData.QAV.tmp-" + std::to_string(child) + "-0");
    const std::string live = Path(".MainData.QAV.tmp-1-0"); // pid 1 is always alive
    // Its writer is just as dead as that of the stale file, so only the target's name in it can
    // keep it from being removed.
    const std::string other = Path(".VSData.QAV.tmp-" + std::to_string(child) + "-0");
    for (const std::string& p : {stale, live, other})
    {
        std::ofstream(p) << "torn";
    }

    // The cleanup is part of an ordinary write to the same target; no separate call starts it.
    ASSERT_TRUE(AtomicFile::Write(Path("MainData.QAV"), Text("saved")).Ok());
    EXPECT_FALSE(fs::exists(stale)) << "left by a writer that is gone";
    EXPECT_TRUE(fs::exists(live)) << "its writer may still be running";
    EXPECT_TRUE(fs::exists(other)) << "belongs to another file";
}
