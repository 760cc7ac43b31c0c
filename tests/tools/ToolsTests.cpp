// swarmline-save and swarmline-xml run as programs: output, one-line errors and exit codes.
#include "engine/io/AtomicFile.h"
#include "tests/engine/io/FixtureFiles.h"
#include "tests/engine/io/TinyJson.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{

// The outcome of one program run. exitCode stays -1 when no shell could be started or the process
// did not exit normally, so such a run cannot pass for one of the tools' own codes 0, 1 and 2.
struct ToolRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `args` (already quoted) with stdout and stderr captured.
ToolRun Tool(const std::string& tool, const std::string& args)
{
    // The process id keeps test processes that run side by side from sharing this file. Within one
    // process the runs follow each other and each removes the file when done.
    fs::path errFile = fs::temp_directory_path() / ("swarmline-tool-err-" + std::to_string(::getpid()));
    // popen gives a pipe for stdout only, so stderr goes through a file. The redirection comes
    // after `args`, which lets a test put its own stdout redirection in there.
    std::string cmd = "'" + tool + "' " + args + " 2>'" + errFile.string() + "'";
    ToolRun r;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    // Reads until end of file before pclose, so a tool with much output is never stuck on a full
    // pipe. If popen failed, the loop is skipped.
    while (p != nullptr && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
    {
        r.out.append(buf, n);
    }
    int status = p != nullptr ? ::pclose(p) : -1;
    // A failed popen or pclose gives status -1, which WIFEXITED does not count as a normal exit,
    // so exitCode becomes -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the command to end; earlier, the error text could
    // still be incomplete.
    r.err = fixtures::ReadText(errFile.string());
    fs::remove(errFile);
    return r;
}

// Escapes nothing: the text must hold no single quote, which would end the quoting early.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Counts newline characters, so an unfinished last line does not count. A result of 1 for an error
// text means one line ended by a newline.
size_t Lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

// Gives each test its own folder under the temporary directory. The name is the same for all tests
// of a process, so TearDown must remove the folder with its content, or files of one test would
// show up in the next.
class ToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("swarmline-tools-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

} // namespace

// Both documents are parsed before they are compared, so spacing in the tool's output may differ
// from the stored file. Both parses are asserted first because the comparison dereferences them.
TEST_F(ToolsTest, SaveDumpPrintsEveryFixturesJson)
{
    for (const std::string& name : fixtures::NrbfNames())
    {
        ToolRun r = Tool(SWARMLINE_SAVE_TOOL, "dump " + Quote(fixtures::NrbfDir() + name + ".QAV"));
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
        auto ours = tinyjson::Parse(r.out);
        auto expected = tinyjson::Parse(fixtures::ReadText(fixtures::NrbfDir() + name + ".json"));
        ASSERT_TRUE(ours && expected) << name;
        EXPECT_TRUE(*ours == *expected) << name;
    }
}

TEST_F(ToolsTest, SaveCheckAcceptsGoodFilesAndNamesTheFaultOfBadOnes)
{
    ToolRun good = Tool(SWARMLINE_SAVE_TOOL, "check " + Quote(fixtures::NrbfDir() + "rich_save.QAV"));
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("ok, a readable save file"), std::string::npos);

    std::vector<uint8_t> bytes = fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV");
    // The first 512 bytes keep the start of the stream intact, so the expected complaint is a
    // truncated stream. The two-byte file below fails earlier, as no stream at all.
    bytes.resize(512);
    ASSERT_TRUE(engine::AtomicFile::Write(Path("cut.QAV"), bytes).Ok());
    ASSERT_TRUE(engine::AtomicFile::Write(Path("text.QAV"), std::vector<uint8_t>{'h', 'i'}).Ok());
    struct Case
    {
        std::string file;
        const char* expected;
    };
    // A readable currency file is refused when the caller asks for a save. The same file passes
    // with "vs" below, which shows that the requested kind causes the refusal and not the content.
    ToolRun wrongKind = Tool(SWARMLINE_SAVE_TOOL, "check " + Quote(fixtures::NrbfDir() + "vs_250.QAV") + " save");
    EXPECT_EQ(wrongKind.exitCode, 1);
    EXPECT_NE(wrongKind.err.find("the root is a QAVVirtualStorage.VirtualStorageData record, not a SaveData record"),
              std::string::npos)
        << wrongKind.err;
    EXPECT_EQ(Tool(SWARMLINE_SAVE_TOOL, "check " + Quote(fixtures::NrbfDir() + "vs_250.QAV") + " vs").exitCode, 0);
    // missing.QAV is never created, so its case covers the read error that comes from the system.
    for (const Case& c : {Case{Path("cut.QAV"), "truncated"}, Case{Path("text.QAV"), "not a serialized object stream"},
                          Case{Path("missing.QAV"), "No such file or directory"}})
    {
        ToolRun r = Tool(SWARMLINE_SAVE_TOOL, "check " + Quote(c.file));
        EXPECT_EQ(r.exitCode, 1) << c.file;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

TEST_F(ToolsTest, BadArgumentsPrintUsageAndExitTwo)
{
    // Covers no arguments, a missing file, an unknown command, a third argument that is neither
    // "save" nor "vs", and one argument too many. The names need not exist, as the arguments are
    // checked before a file is opened.
    for (const char* args : {"", "dump", "show x", "dump a b", "check a save extra"})
    {
        ToolRun r = Tool(SWARMLINE_SAVE_TOOL, args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.err, "usage: swarmline-save dump|check FILE [save|vs]\n");
    }
    for (const char* args : {"", "encrypt", "scramble x", "encrypt x --to y"})
    {
        ToolRun r = Tool(SWARMLINE_XML_TOOL, args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.err, "usage: swarmline-xml encrypt|decrypt FILE [--out FILE]\n");
    }
}

TEST_F(ToolsTest, XmlDecryptReadsAFileEncryptedElsewhere)
{
    std::string fixture = std::string(SWARMLINE_SOURCE_DIR) + "/tests/fixtures/xml/characters_encrypted.xml";
    ToolRun r = Tool(SWARMLINE_XML_TOOL, "decrypt " + Quote(fixture) + " --out " + Quote(Path("plain.xml")));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string plain = fixtures::ReadText(Path("plain.xml"));
    EXPECT_NE(plain.find("<Character id=\"char_2\" cost=\"500\""), std::string::npos) << plain;
    std::string env = "SWARMLINE_XML_KEY=0123456789abcdef0123456789abcdef ";
    // Running through env sets the key for this one child process, so the environment of the test
    // process and of later runs stays as it was.
    ToolRun other = Tool("/usr/bin/env", env + "'" + SWARMLINE_XML_TOOL + "' decrypt " + Quote(fixture) + " --out " +
                                             Quote(Path("y.xml")));
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("bad padding"), std::string::npos) << other.err;
    // The folder is new for this test, so a y.xml here could only come from the failed run.
    EXPECT_FALSE(fs::exists(Path("y.xml")));
}

TEST_F(ToolsTest, XmlEncryptThenDecryptGivesTheEntriesBack)
{
    const std::string plain =
        "<?xml version=\"1.0\"?>\n<Gloves a=\"1\">\n  <Glove id=\"g1\"/>\n  <Glove id=\"g2\"/>\n</Gloves>\n";
    ASSERT_TRUE(engine::AtomicFile::Write(Path("Gloves.xml"), std::vector<uint8_t>(plain.begin(), plain.end())).Ok());
    ToolRun enc = Tool(SWARMLINE_XML_TOOL, "encrypt " + Quote(Path("Gloves.xml")) + " --out " + Quote(Path("enc.xml")));
    ASSERT_EQ(enc.exitCode, 0) << enc.err;
    std::string encrypted = fixtures::ReadText(Path("enc.xml"));
    EXPECT_EQ(encrypted.find("g1"), std::string::npos);
    // The plain root tag was `<Gloves a="1">`. Finding it without the attribute shows that root
    // attributes do not stay readable in the opening tag either.
    EXPECT_NE(encrypted.find("<Gloves>"), std::string::npos);

    // Without --out the tool works on the file itself. A second encryption must leave it alone, or
    // the single decryption below would not give the entries back.
    ToolRun again = Tool(SWARMLINE_XML_TOOL, "encrypt " + Quote(Path("enc.xml")));
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.out.find("nothing written"), std::string::npos);

    ToolRun dec = Tool(SWARMLINE_XML_TOOL, "decrypt " + Quote(Path("enc.xml")));
    ASSERT_EQ(dec.exitCode, 0) << dec.err;
    std::string back = fixtures::ReadText(Path("enc.xml"));
    EXPECT_NE(back.find("<Glove id=\"g1\""), std::string::npos) << back;
    EXPECT_NE(back.find("<Glove id=\"g2\""), std::string::npos) << back;

    ToolRun plainAgain = Tool(SWARMLINE_XML_TOOL, "decrypt " + Quote(Path("enc.xml")));
    EXPECT_EQ(plainAgain.exitCode, 0) << "a plain file is left alone";
    EXPECT_NE(plainAgain.out.find("nothing written"), std::string::npos);
    // An element that is never closed: the error must name the file and say that the XML is at
    // fault.
    ASSERT_TRUE(engine::AtomicFile::Write(Path("bad.xml"), std::vector<uint8_t>{'<', 'a', '>'}).Ok());
    ToolRun bad = Tool(SWARMLINE_XML_TOOL, "decrypt " + Quote(Path("bad.xml")));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("bad.xml: XML error"), std::string::npos) << bad.err;
}

TEST_F(ToolsTest, XmlDecryptWithAWrongKeyExitsOneAndLeavesTheFileAsItWas)
{
    std::string fixture = std::string(SWARMLINE_SOURCE_DIR) + "/tests/fixtures/xml/characters_encrypted.xml";
    const std::string encrypted = fixtures::ReadText(fixture);
    ASSERT_TRUE(
        engine::AtomicFile::Write(Path("c.xml"), std::vector<uint8_t>(encrypted.begin(), encrypted.end())).Ok());
    // Keys whose decryption ends in valid padding by chance exist (about 1 in 256): try enough
    // keys that some of them reach the XML check, in place, without --out.
    for (int k = 0; k < 40; ++k)
    {
        char key[33];
        // "wrongkey" and a number padded to 24 digits make 32 characters, which with the ending
        // zero fill the 33 bytes of `key`. Each round gets another key, since only the number
        // changes.
        std::snprintf(key, sizeof key, "wrongkey%024d", k);
        ToolRun r = Tool("/usr/bin/env", std::string("SWARMLINE_XML_KEY=") + key + " '" + SWARMLINE_XML_TOOL +
                                             "' decrypt " + Quote(Path("c.xml")));
        ASSERT_EQ(r.exitCode, 1) << key << ": " << r.out << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find("wrong key or damaged cipher text"), std::string::npos) << r.err;
        // Asserted rather than expected, because the next round decrypts the same file in place
        // and would mean nothing if this one had altered it.
        ASSERT_EQ(fixtures::ReadText(Path("c.xml")), encrypted) << "the input was changed";
    }
}

TEST_F(ToolsTest, ToolsRefuseNamedPipesInsteadOfWaitingOnThem)
{
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A tool that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    for (const auto& [tool, args] :
         {std::pair{SWARMLINE_SAVE_TOOL, std::string("check ")}, std::pair{SWARMLINE_SAVE_TOOL, std::string("dump ")},
          std::pair{SWARMLINE_XML_TOOL, std::string("decrypt ")}})
    {
        ToolRun r = Tool(tool, args + Quote(Path("pipe")));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("it is a named pipe, not a regular file"), std::string::npos) << r.err;
    }
}

TEST_F(ToolsTest, SaveDumpToAFullDeviceSaysSoAndExitsOne)
{
    std::string fixture = std::string(SWARMLINE_SOURCE_DIR) + "/tests/fixtures/nrbf/rich_save.QAV";
    // On Linux, writes to /dev/full fail with "No space left on device". Tool appends its stderr
    // redirection after this one, so the message itself is still captured.
    ToolRun r = Tool(SWARMLINE_SAVE_TOOL, "dump " + Quote(fixture) + " >/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "swarmline-save: cannot write to standard output: No space left on device\n");
}
