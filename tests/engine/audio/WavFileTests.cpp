// WAV reading and writing: round trips, the layouts that are accepted, an error naming the file
// for everything else, and the installer that registers a folder of clips as resources.
#include "engine/audio/AudioAssets.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace
{
/// Builds WAV images chunk by chunk, so each test shows exactly what is wrong with its file.
struct WavImage
{
    std::vector<std::uint8_t> bytes;

    // Copies exactly four characters, so shorter chunk names need their padding, as in "fmt " with
    // its trailing space.
    WavImage& Tag(const char* tag)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes.push_back(static_cast<std::uint8_t>(tag[i]));
        }
        return *this;
    }
    // WAV numbers are little-endian, so the low byte goes first: 0x1234 is stored as 34 12.
    WavImage& U16(std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    WavImage& U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        return U16(static_cast<std::uint16_t>(v >> 16));
    }
    // The RIFF size stays 0 in every image, including the ones that must be accepted, so these
    // tests also require that Parse does not depend on that field.
    WavImage& Header() { return Tag("RIFF").U32(0).Tag("WAVE"); }
    // Writes the basic 16-byte format chunk and derives the dependent fields, so a case only
    // states what it varies. Stereo 16-bit at 44100 Hz gives a block of 2 * 16 / 8 = 4 bytes and a
    // byte rate of 176400.
    WavImage& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
    {
        const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
        return Tag("fmt ").U32(16).U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
    }
    // The size in the chunk header and the number of bytes that follow are separate arguments, so
    // that a file can promise more than it holds.
    WavImage& Data(std::uint32_t claimedSize, std::size_t actualBytes)
    {
        Tag("data").U32(claimedSize);
        for (std::size_t i = 0; i < actualBytes; ++i)
        {
            bytes.push_back(static_cast<std::uint8_t>(i * 7));
        }
        return *this;
    }
};

TEST(WavFile, EncodedClipsReadBackUnchanged)
{
    for (int channels : {1, 2})
    {
        // Covers both ends of the 16-bit range and small values of either sign. Eight values
        // divide evenly into 8 mono or 4 stereo frames.
        std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
        samples.resize(8);
        AudioClip clip("Round", 22050, channels, samples);
        const std::vector<std::uint8_t> image = WavFile::Encode(clip);
        // 44 bytes come before the samples: 12 for the RIFF header, 8 + 16 for the format chunk
        // and 8 for the data chunk's header. Eight samples make 60 bytes in total.
        EXPECT_EQ(image.size(), 44u + samples.size() * 2);
        auto back = WavFile::Parse(image, "round.wav", "Round");
        ASSERT_TRUE(back) << back.ErrorMessage();
        EXPECT_EQ(back.Value()->GetSamples(), samples);
        EXPECT_EQ(back.Value()->GetChannels(), channels);
        EXPECT_EQ(back.Value()->GetFrequency(), 22050);
        EXPECT_EQ(back.Value()->GetSampleFrames(), samples.size() / static_cast<std::size_t>(channels));
        EXPECT_EQ(WavFile::Encode(*back.Value()), image) << "the same clip always gives the same bytes";
    }
}

TEST(WavFile, AcceptsOtherChunksAndTheExtensibleLayoutOfPlainPcm)
{
    WavImage withList;
    // The two bytes of U16 and the single one make up the declared size of 3. A reader that
    // skipped only those 3 bytes would look for the next tag one byte too early.
    withList.Header().Tag("LIST").U32(3).U16(0).bytes.push_back(0); // odd size: one pad byte follows
    withList.bytes.push_back(0);
    withList.Format(1, 1, 44100, 16).Data(4, 4);
    auto a = WavFile::Parse(withList.bytes, "list.wav", "List");
    ASSERT_TRUE(a) << a.ErrorMessage();
    EXPECT_EQ(a.Value()->GetSampleFrames(), 2u);

    WavImage extensible;
    // The extensible format chunk is 40 bytes: the 16 basic ones, 2 for the extension size and the
    // 22 of the extension itself, which are valid bits (2), channel mask (4) and the sub-format
    // GUID (16).
    extensible.Header().Tag("fmt ").U32(40).U16(0xFFFE).U16(2).U32(48000).U32(48000 * 4).U16(4).U16(16);
    extensible.U16(22).U16(16).U32(3).U16(1); // cbSize, valid bits, channel mask, sub-format GUID starts with PCM
    // Fills the GUID up to 16 bytes after its leading 1. The clip must be accepted with this zero
    // tail, so the format is recognised without it.
    for (int i = 0; i < 14; ++i)
    {
        extensible.bytes.push_back(0);
    }
    extensible.Data(8, 8);
    auto b = WavFile::Parse(extensible.bytes, "ext.wav", "Ext");
    ASSERT_TRUE(b) << b.ErrorMessage();
    EXPECT_EQ(b.Value()->GetChannels(), 2);
    EXPECT_EQ(b.Value()->GetFrequency(), 48000);
}

TEST(WavFile, RefusesEverythingElseWithAMessageNamingTheFile)
{
    // Each row is meant to fail for one reason, and the fragment proves it was that one. The
    // payload sizes therefore fit where they are not the point: 12 bytes are two whole 24-bit
    // stereo frames or one six-channel frame. In "half frame" the size is the point, since 6 bytes
    // make one and a half 4-byte frames.
    const struct
    {
        const char* what;
        WavImage image;
        const char* fragment;
    } cases[] = {
        {"text", WavImage{{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}}, "no RIFF header"},
        {"empty", WavImage{}, "no RIFF header"},
        {"AVI", WavImage().Tag("RIFF").U32(0).Tag("AVI "), "not WAVE"},
        {"float", WavImage().Header().Format(3, 1, 44100, 32).Data(8, 8), "IEEE float"},
        {"8-bit", WavImage().Header().Format(1, 1, 44100, 8).Data(8, 8), "8-bit PCM"},
        {"24-bit", WavImage().Header().Format(1, 2, 44100, 24).Data(12, 12), "24-bit PCM"},
        {"surround", WavImage().Header().Format(1, 6, 44100, 16).Data(12, 12), "channel count 6"},
        {"no rate", WavImage().Header().Format(1, 1, 0, 16).Data(4, 4), "sample rate 0"},
        {"truncated", WavImage().Header().Format(1, 1, 44100, 16).Data(1000, 10), "truncated"},
        {"half frame", WavImage().Header().Format(1, 2, 44100, 16).Data(6, 6), "whole number"},
        {"no samples", WavImage().Header().Format(1, 1, 44100, 16).Data(0, 0), "no samples"},
        {"no data", WavImage().Header().Format(1, 1, 44100, 16), "no data chunk"},
        {"no format", WavImage().Header().Data(4, 4), "before the format chunk"},
        {"short format", WavImage().Header().Tag("fmt ").U32(8).U32(0).U32(0), "too short"},
    };
    for (const auto& c : cases)
    {
        auto result = WavFile::Parse(c.image.bytes, "sounds/bad.wav", "Bad");
        ASSERT_FALSE(result) << c.what;
        // rfind with position 0 can only match at the very start, so this demands the path as a
        // prefix and not just somewhere in the message.
        EXPECT_EQ(result.ErrorMessage().rfind("sounds/bad.wav: ", 0), 0u) << c.what << ": " << result.ErrorMessage();
        EXPECT_NE(result.ErrorMessage().find(c.fragment), std::string::npos) << c.what << ": " << result.ErrorMessage();
    }
}

TEST(WavFile, AMissingFileIsNamed)
{
    auto result = WavFile::Load("/nonexistent/swarmline/Gone.wav");
    ASSERT_FALSE(result);
    EXPECT_NE(result.ErrorMessage().find("/nonexistent/swarmline/Gone.wav"), std::string::npos);
}

TEST(AudioAssets, InstallsEveryUsableClipOfTheFolderAndNamesTheRest)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "swarmline-audio-assets";
    // The folder name is fixed, and a failed ASSERT returns before the cleanup at the end.
    // Leftovers of such a run would change the counts below.
    fs::remove_all(root);
    fs::create_directories(root / "audio" / "nested");
    const auto good = WavFile::Encode(AudioClip("Chime", 44100, 1, std::vector<std::int16_t>(441, 100)));
    ASSERT_TRUE(FileSystem::WriteAtomic((root / "audio" / "Chime.wav").string(), good.data(), good.size()));
    // The upper-case extension has to be recognised too, and the resource name drops it: this one
    // is loaded as "Audio/Loud".
    ASSERT_TRUE(FileSystem::WriteAtomic((root / "audio" / "Loud.WAV").string(), good.data(), good.size()));
    // Has the right extension but only four bytes of text, so it is tried, reported and left out.
    // The text file after it must be passed over without an error, and the clip in the nested
    // folder must not be picked up.
    ASSERT_TRUE(FileSystem::WriteAtomic((root / "audio" / "Broken.wav").string(), "nope", 4));
    ASSERT_TRUE(FileSystem::WriteAtomic((root / "audio" / "notes.txt").string(), "x", 1));
    ASSERT_TRUE(FileSystem::WriteAtomic((root / "audio" / "nested" / "Deep.wav").string(), good.data(), good.size()));

    Engine engine(EngineSettings{(root / "data").string()});
    // Has to exist before the install, whose messages are checked below.
    LogCapture log;
    // The result counts clips that were registered, not files that were found: Chime and Loud,
    // without Broken.
    EXPECT_EQ(InstallAudioClips(root.string()), 2);
    ASSERT_TRUE(Resources::Load<AudioClip>("Audio/Chime"));
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/Chime")->GetSampleFrames(), 441u);
    EXPECT_TRUE(Resources::Load<AudioClip>("Audio/Loud"));
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/Broken"));
    // Looks at the whole prefix, so a clip registered under an unexpected name, such as the nested
    // one, would show up here.
    EXPECT_EQ(Resources::ListPaths("Audio/").size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.wav: not a WAV file"));

    // A folder that does not exist is no error: nothing is installed and a warning is logged.
    EXPECT_EQ(InstallAudioClips((root / "missing").string()), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip folder"));
    fs::remove_all(root);
}

} // namespace
