// `swarmline --headless` playing a level as automation does: the report of a won, a lost and an
// unfinished run, and the one-line errors (exit status 2) for a bad stroke, a broken level file
// and an unknown level — with nothing saved; the picture of the last frame, or why there is none.
#include "engine/render/Texture.h"
#include "tests/engine/io/TinyJson.h"
#include "tests/support/GameHarness.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Plays whole levels by starting the built program in a shell, then judges each run by its exit
// status, its two output streams and the files it leaves. Swarmline runs the program and keeps
// standard output apart from standard error, so that a report written with --report - can be
// parsed as JSON. ParseReport turns that text into a J, a light view whose lookups can be chained.
// Each test gives its runs data folders of their own, so saved progress does not pass from one
// test to another.
struct ProgramRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs the program with `args`; `env` ("NAME=value ...") is set for it alone.
ProgramRun Swarmline(const std::string& args, const std::string& env = {})
{
    // Declared before the stream that reads the error file, so the folder outlives it.
    testing_support::TempDir errDir;
    const std::string errFile = errDir.Path() + "/err";
    // The shell takes NAME=value words in front of a command as variables for that command alone,
    // so this process's own environment stays as it was.
    const std::string cmd = env + " '" SWARMLINE_GAME "' " + args + " 2>'" + errFile + "'";
    ProgramRun r;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while (p != nullptr && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
    {
        r.out.append(buf, n);
    }
    const int status = p != nullptr ? ::pclose(p) : -1;
    // Anything but a normal exit, such as a signal or a failed popen, gives -1, which no expected
    // status matches.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

/// Read access to a parsed report: members by key, numbers, strings, booleans and lists.
struct J
{
    // Not owned: it points into a value kept by ParseReport, or at the shared empty value used for
    // missing keys.
    const tinyjson::Value* v;
    J operator[](const char* key) const
    {
        // Static, because the returned J keeps a pointer to it. A missing key thus yields an empty
        // value on which further lookups by key still work.
        static const tinyjson::Value none;
        auto it = v->object.find(key);
        return {it == v->object.end() ? &none : &it->second};
    }
    // at() throws when the index is out of range, so tests assert Size() before they index.
    J operator[](std::size_t i) const { return {&v->array.at(i)}; }
    // Anything that is not a number reads as -1e300, far from any count expected here, where
    // std::stod could throw on the text.
    double AsNumber() const { return v->kind == tinyjson::Value::Kind::Number ? std::stod(v->text) : -1e300; }
    std::string AsString() const { return v->text; }
    bool AsBool() const { return v->b; }
    std::size_t Size() const { return v->array.size(); }
};

/// Parses `text` (kept alive for the test) into a J.
J ParseReport(const std::string& text)
{
    // Holds pointers and not the values themselves, so a J from an earlier call stays valid when
    // the vector grows.
    static std::vector<std::unique_ptr<tinyjson::Value>> kept;
    auto parsed = tinyjson::Parse(text);
    // Text that does not parse becomes an empty value, so the checks on its fields fail instead of
    // the helper crashing.
    kept.push_back(std::make_unique<tinyjson::Value>(parsed.value_or(tinyjson::Value{})));
    return {kept.back().get()};
}

std::string Level(const std::string& name) { return std::string(SWARMLINE_SOURCE_DIR) + "/assets/levels/" + name; }
} // namespace

TEST(HeadlessPlay, AutoplayWinsAndReportsEveryField)
{
    testing_support::TempDir data;
    const ProgramRun r = Swarmline("--headless --seed 5 --data-dir '" + data.Path() + "' --level-file '" +
                                   Level("level05.xml") + "' --autoplay --report -");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const J report = ParseReport(r.out);
    EXPECT_EQ(report["outcome"].AsString(), "won");
    EXPECT_EQ(report["level"].AsNumber(), 5);
    EXPECT_EQ(report["level_id"].AsNumber(), 5);
    // The crowd's size is read from the report and not fixed here; the later counts are worked out
    // from it. A start of 10 would mean 30 after the first gate, 27 after the second, a peak of 30
    // and 27 arrived.
    const int start = static_cast<int>(report["crowd_at_start"].AsNumber());
    const J gates = report["gates"];
    ASSERT_EQ(gates.Size(), 2u);
    // The index is spelled std::size_t{0} because a plain 0 also converts to a null const char*,
    // which would make the two operator[] overloads ambiguous.
    EXPECT_EQ(gates[std::size_t{0}]["type"].AsString(), "Multiplication");
    EXPECT_EQ(gates[std::size_t{0}]["crowd_before"].AsNumber(), start);
    EXPECT_EQ(gates[std::size_t{0}]["crowd_after"].AsNumber(), start * 3);
    EXPECT_EQ(gates[std::size_t{1}]["type"].AsString(), "Subtraction");
    EXPECT_EQ(gates[std::size_t{1}]["crowd_after"].AsNumber(), start * 3 - 3);
    EXPECT_EQ(report["crowd_peak"].AsNumber(), start * 3);
    EXPECT_EQ(report["arrived"].AsNumber(), start * 3 - 3);
    EXPECT_EQ(report["paid"].AsNumber(), report["arrived"].AsNumber());
    EXPECT_TRUE(report["launched"].AsBool());
    EXPECT_EQ(report["score"].AsNumber(), report["paid"].AsNumber() * report["earnings_per_character"].AsNumber());
    EXPECT_EQ(report["cash_after"].AsNumber(), report["cash_before"].AsNumber() + report["score"].AsNumber());
    EXPECT_EQ(report["saved_level_before"].AsNumber(), 5);
    // A win moves the saved level on by one and leaves the count of fails alone; the lost run in
    // the next test expects the reverse.
    EXPECT_EQ(report["saved_level_after"].AsNumber(), 6);
    EXPECT_EQ(report["level_fails_after"].AsNumber(), report["level_fails_before"].AsNumber());
    EXPECT_GT(report["frames"].AsNumber(), 0);
    // Frame times vary between machines, so only their order is checked.
    EXPECT_GE(report["frame_ms"]["max"].AsNumber(), report["frame_ms"]["median"].AsNumber());
}

TEST(HeadlessPlay, AStrokeIntoTheWallLosesAndAStrokeIntoTheWaterIsUnfinished)
{
    {
        testing_support::TempDir data;
        const ProgramRun r = Swarmline("--headless --data-dir '" + data.Path() + "' --level-file '" +
                                       Level("level04.xml") + "' --stroke '0,0;0,40' --report -");
        // A lost run still exits with 0: the status says that the run could be played, and the
        // outcome is told by the report alone.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const J report = ParseReport(r.out);
        EXPECT_EQ(report["outcome"].AsString(), "lost");
        // The whole crowd has to be lost to obstacles, so a loss with another cause would not
        // pass.
        EXPECT_EQ(report["lost_to_obstacles"].AsNumber(), report["crowd_at_start"].AsNumber());
        EXPECT_FALSE(report["launched"].AsBool());
        EXPECT_EQ(report["level_fails_after"].AsNumber(), report["level_fails_before"].AsNumber() + 1);
        EXPECT_EQ(report["saved_level_after"].AsNumber(), report["saved_level_before"].AsNumber());
    }
    {
        testing_support::TempDir data;
        // The run is expected to reach neither a win nor a loss, so a time limit is given to end
        // it.
        const ProgramRun r = Swarmline("--headless --seconds 10 --data-dir '" + data.Path() + "' --level-file '" +
                                       Level("level01.xml") + "' --stroke '0,0;12,20' --report -");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ParseReport(r.out)["outcome"].AsString(), "unfinished");
    }
}

TEST(HeadlessPlay, BadInputIsOneLineAndStatusTwoWithNothingSaved)
{
    testing_support::TempDir dir;
    const std::string broken = dir.Path() + "/broken.xml";
    // Well-formed XML, so the refusal has to come from what the level says and not from its
    // syntax.
    std::ofstream(broken) << "<?xml version=\"1.0\"?>\n<Level id=\"1\"><Gate type=\"Plus\" amount=\"2\"/></Level>\n";
    // Only named here, not created. The cases share it, so a save made by one of them would still
    // be found by the checks of the next.
    const std::string data = dir.Path() + "/data";
    struct Case
    {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--level-file '" + Level("level01.xml") + "' --stroke '0,0;nope'", "--stroke"},
        {"--level-file '" + broken + "' --autoplay", "broken.xml"},
        {"--level 999 --autoplay", "999"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args);
        const ProgramRun r = Swarmline("--headless --data-dir '" + data + "' " + c.args + " --report -");
        EXPECT_EQ(r.exitCode, 2);
        // Standard output stays empty even though --report - was asked for, so a script never
        // receives half a report.
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // One line says what is wrong (the rest is the log's start-up line).
        std::size_t faults = 0;
        // Counts each place where the program's prefix occurs; at + 1 moves the search past the
        // match just found.
        for (std::size_t at = r.err.find("swarmline: "); at != std::string::npos;
             at = r.err.find("swarmline: ", at + 1))
        {
            ++faults;
        }
        EXPECT_EQ(faults, 1u) << r.err;
        EXPECT_FALSE(fs::exists(data + "/MainData.QAV"));
    }
}

TEST(HeadlessPlay, AScreenshotShowsTheLastFramePlayedOrTheRunFailsSayingWhy)
{
    testing_support::TempDir dir;
    const std::string shot = dir.Path() + "/won.png";
    // The GL driver keeps process-wide allocations that a sanitizer build's leak check, run after
    // the driver is unloaded, cannot tell from ours: these two runs draw, so they skip that check
    // (the play itself is checked by the runs above, which draw nothing).
    const std::string drawing = "LSAN_OPTIONS=detect_leaks=0";
    const ProgramRun r =
        Swarmline("--headless --seed 1 --data-dir '" + dir.Path() +
                      "/data' --level 1 --autoplay --size 270x480 --screenshot '" + shot + "' --report -",
                  drawing);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ParseReport(r.out)["outcome"].AsString(), "won") << "the report is kept beside the picture";
    std::string error;
    const auto picture = engine::Texture::Load(shot, &error);
    // The picture is dereferenced below, so a failed load has to end the test here.
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->Width(), 270);
    EXPECT_EQ(picture->Height(), 480);
    // A drawn frame (the scene and the score screen), not a cleared one.
    std::set<std::uint32_t> colours;
    const engine::PixelImage& pixels = picture->Pixels();
    // Every eighth pixel each way is enough: a 270x480 picture gives 34 columns by 60 rows, or
    // 2040 samples.
    for (int y = 0; y < pixels.height; y += 8)
    {
        for (int x = 0; x < pixels.width; x += 8)
        {
            const engine::Color32 c = pixels.At(x, y);
            // Packs red, green and blue into one 24-bit key and leaves alpha out, so pixels that
            // differ only in alpha count as one colour.
            colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        }
    }
    // A frame cleared to a single colour would give a set of one.
    EXPECT_GT(colours.size(), 50u);

    // The parent folder is never created, so the picture has nowhere to go.
    const std::string nowhere = dir.Path() + "/no-such-folder/won.png";
    const ProgramRun failed = Swarmline("--headless --seed 1 --data-dir '" + dir.Path() +
                                            "/data2' --level 1 --autoplay --frames 120 --screenshot '" + nowhere + "'",
                                        drawing);
    // Status 1, unlike the 2 for bad input: the command line was valid and the fault came with
    // writing the result.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("swarmline: cannot write '" + nowhere + "'"), std::string::npos) << failed.err;
    EXPECT_FALSE(fs::exists(nowhere));
}
