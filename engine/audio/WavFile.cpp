/*
 * Converts between WAV images in memory and AudioClip objects. Load reads a file and hands its
 * bytes to Parse, which checks the RIFF header, walks the chunks until it reaches the sample data,
 * and copies that into a new clip. Encode goes the other way and writes a fixed header followed by
 * the samples. Problems come back as an Error whose text starts with the caller's label, and no
 * state is kept between calls.
 */
#include "engine/audio/WavFile.h"

#include "engine/core/FileSystem.h"

#include <cstring>
#include <filesystem>

namespace engine
{
namespace
{
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Inclusive upper limit; it also keeps the later cast of the rate to int in range.
constexpr std::uint32_t kMaxSampleRate = 384000;

// Joins the bytes low first, so the result depends on neither host byte order nor alignment: 44 AC
// (hex) gives 0xAC44, which is 44100.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void WriteU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void WriteU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}
// `tag` must hold at least four characters; a terminator is not written.
void WriteTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

std::string FormatName(std::uint16_t tag)
{
    switch (tag)
    {
    case 2: return "format 2 (ADPCM)";
    case 3: return "format 3 (IEEE float)";
    case 6: return "format 6 (A-law)";
    case 7: return "format 7 (mu-law)";
    case 0x55: return "format 85 (MP3)";
    default: return "format " + std::to_string(tag);
    }
}

Error Fail(std::string_view label, const std::string& what) { return Error{std::string(label) + ": " + what}; }
} // namespace

namespace WavFile
{

Result<std::shared_ptr<AudioClip>> Parse(const std::vector<std::uint8_t>& bytes, std::string_view label,
                                         std::string clipName)
{
    const std::size_t size = bytes.size();
    const std::uint8_t* data = bytes.data();
    // The size test runs first so that both tag comparisons stay inside the buffer. The RIFF size
    // field at offset 4 is not consulted; every bound below comes from the real buffer size.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0)
    {
        return Fail(label, "not a WAV file (no RIFF header)");
    }
    if (std::memcmp(data + 8, "WAVE", 4) != 0)
    {
        return Fail(label, "not a WAV file (RIFF type is not WAVE)");
    }

    bool haveFormat = false;
    std::uint16_t channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t sampleRate = 0;
    const std::uint8_t* pcm = nullptr;
    std::uint32_t pcmSize = 0;

    std::size_t pos = 12;
    // A chunk header takes 8 bytes, so this condition makes it readable and keeps `available` from
    // wrapping below zero. A shorter tail simply ends the walk.
    while (pos + 8 <= size)
    {
        const std::uint8_t* chunk = data + pos;
        const std::uint32_t chunkSize = ReadU32(chunk + 4);
        const std::size_t bodyStart = pos + 8;
        const std::size_t available = size - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // 16 bytes reach through the bits field at offset 14, the last one every format chunk
            // must have.
            if (chunkSize < 16 || chunkSize > available)
            {
                return Fail(label, "the format chunk is " + std::to_string(chunkSize) + " bytes, which is " +
                                       (chunkSize < 16 ? "too short" : "past the end of the file"));
            }
            const std::uint8_t* f = chunk + 8;
            std::uint16_t formatTag = ReadU16(f);
            channels = ReadU16(f + 2);
            sampleRate = ReadU32(f + 4);
            blockAlign = ReadU16(f + 12);
            bits = ReadU16(f + 14);
            // The sub-format lies at offset 24 of a 40-byte body. A shorter extensible chunk keeps
            // its tag and is refused below as format 65534.
            if (formatTag == kFormatExtensible && chunkSize >= 40)
            {
                formatTag = ReadU16(f + 24); // the sub-format GUID starts with the plain format tag
            }
            if (formatTag != kFormatPcm)
            {
                return Fail(label, "unsupported " + FormatName(formatTag) + "; only 16-bit PCM is supported");
            }
            if (bits != 16)
            {
                return Fail(label, "unsupported " + std::to_string(bits) + "-bit PCM; only 16-bit PCM is supported");
            }
            if (channels != 1 && channels != 2)
            {
                return Fail(label, "unsupported channel count " + std::to_string(channels) +
                                       "; only mono or stereo is supported");
            }
            if (sampleRate == 0 || sampleRate > kMaxSampleRate)
            {
                return Fail(label, "invalid sample rate " + std::to_string(sampleRate) + " Hz");
            }
            // Two bytes per sample: 2 for mono, 4 for stereo. Passing this also guarantees a
            // non-zero divisor for the whole-frame check after the loop.
            if (blockAlign != channels * 2)
            {
                return Fail(label, "block alignment " + std::to_string(blockAlign) + " does not match " +
                                       std::to_string(channels) + " channel(s) of 16 bits");
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The walk stops at the data chunk, so a format chunk placed after it would never be
            // read.
            if (!haveFormat)
            {
                return Fail(label, "the data chunk comes before the format chunk");
            }
            if (chunkSize > available)
            {
                return Fail(label, "the data chunk claims " + std::to_string(chunkSize) + " bytes but only " +
                                       std::to_string(available) + " follow (truncated file)");
            }
            // Points into `bytes` without copying; the samples are copied out before Parse
            // returns. Only the first data chunk is used.
            pcm = chunk + 8;
            pcmSize = chunkSize;
            break;
        }
        // Other chunks (LIST, fact, ...) are skipped; chunk bodies are padded to an even size.
        const std::size_t next = bodyStart + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
        // An odd chunk advances one byte more: 5 bytes at position 12 have their body at 20 and
        // the next chunk at 26. A position that wrapped or lies past the end stops the walk, and
        // the checks below report what was not found.
        if (next <= pos || next > size)
        {
            break;
        }
        pos = next;
    }

    if (!haveFormat)
    {
        return Fail(label, "no format chunk");
    }
    if (!pcm)
    {
        return Fail(label, "no data chunk");
    }
    // Ten bytes of stereo leave 10 % 4 = 2 and are refused. Zero bytes pass here, hence the
    // separate test that follows.
    if (pcmSize % blockAlign != 0)
    {
        return Fail(label, "the data chunk holds " + std::to_string(pcmSize) + " bytes, not a whole number of " +
                               std::to_string(blockAlign) + "-byte sample frames");
    }
    if (pcmSize == 0)
    {
        return Fail(label, "the data chunk holds no samples");
    }

    std::vector<std::int16_t> samples(pcmSize / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        // The cast restores the sign, so 0xFFFF becomes -1. The size is a multiple of 2 or 4 by
        // now, so the last pair is complete.
        samples[i] = static_cast<std::int16_t>(ReadU16(pcm + 2 * i));
    }
    return AudioClip::Create(std::move(clipName), static_cast<int>(sampleRate), channels, std::move(samples));
}

Result<std::shared_ptr<AudioClip>> Load(const std::string& path)
{
    std::string error;
    auto bytes = FileSystem::ReadAll(path, &error);
    if (!bytes)
    {
        return Error{path + ": cannot be read" + (error.empty() ? std::string() : " (" + error + ")")};
    }
    // Errors carry the full path, while the clip gets only the stem: "sounds/hit.wav" becomes
    // "hit".
    return Parse(*bytes, path, std::filesystem::path(path).stem().string());
}

std::vector<std::uint8_t> Encode(const AudioClip& clip)
{
    const auto& samples = clip.GetSamples();
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.GetChannels());
    const std::uint32_t rate = static_cast<std::uint32_t>(clip.GetFrequency());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    WriteTag(out, "RIFF");
    // Counts everything after this field: the 44-byte header less its first 8 bytes, plus the
    // samples. 100 stereo frames are 400 bytes, giving 436.
    WriteU32(out, 36 + dataSize);
    WriteTag(out, "WAVE");
    WriteTag(out, "fmt ");
    WriteU32(out, 16);
    WriteU16(out, kFormatPcm);
    WriteU16(out, channels);
    WriteU32(out, rate);
    // Bytes per second: 44100 Hz stereo gives 176400.
    WriteU32(out, rate * channels * 2);
    WriteU16(out, static_cast<std::uint16_t>(channels * 2));
    WriteU16(out, 16);
    WriteTag(out, "data");
    WriteU32(out, dataSize);
    // Two bytes per sample keep the data size even, so no padding byte is needed at the end.
    for (std::int16_t s : samples)
    {
        WriteU16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

} // namespace WavFile
} // namespace engine
