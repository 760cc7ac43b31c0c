// The audio device service: opens the sound output at start-up and owns the sound library's device,
// context and clip uploads. Headless, or with no sound device (then with one information line, never
// one per sound), it renders into memory clocked by the frames, so sources still start and finish.
// One per Engine, made by whoever builds the runtime; it never decides what plays (AudioSource does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class AudioClip;
class AudioSource;
class Engine;

/// Where the sound goes.
enum class AudioOutput
{
    Auto,     ///< the sound device in a window, memory when headless
    Device,   ///< the sound device (memory, with one information line, if it cannot be opened)
    Loopback, ///< rendered into memory, sample-exact: for headless runs and tests
    None      ///< the sound library could not start at all: sources stay silent
};

struct AudioDeviceSettings
{
    AudioOutput output = AudioOutput::Auto;
    std::string deviceName;      ///< sound device to open; empty = the system default
    int sampleRate = 44100;      ///< memory output: samples per second
    int channels = 2;            ///< memory output: 1 (mono) or 2 (stereo, interleaved)
    bool clockWithFrames = true; ///< memory output: render each frame's unscaled time in the Render phase;
                                 ///< false leaves rendering to Render() (tests)
};

class AudioDevice
{
public:
    /// Opens the output as `settings` say; with frame clocking, adds a step to `engine`'s Render phase.
    explicit AudioDevice(Engine& engine, AudioDeviceSettings settings = {});
    /// Silences every source (they stay usable), frees the uploads and closes the output.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True while a device service exists.
    static bool Exists();
    /// The running service (only when Exists()).
    static AudioDevice& Current();

    /// The output actually in use: Device, Loopback or None (never Auto).
    AudioOutput Output() const;
    /// The opened device's name ("memory" for loopback output).
    const std::string& DeviceName() const;
    /// Output sample rate in Hz.
    int SampleRate() const;
    /// Output channels (1 or 2).
    int Channels() const;

    /// Memory output only: renders `frames` sample frames and returns them (interleaved floats in
    /// [-1, 1]); empty for other outputs. Sources advance by exactly that much sound.
    std::vector<float> Render(std::size_t frames);

    /// Re-applies every source's gain (after a mixer volume changed).
    void RefreshGains();

    // Used by AudioSource and AudioClip.
    /// The sound library's buffer holding `clip`, uploaded on first use; 0 when output is None.
    unsigned int BufferFor(const AudioClip& clip);
    /// Frees the buffer of a clip that is being destroyed.
    void ForgetClip(std::uint64_t clipId);
    /// A new sound-library source tracked for `owner`; 0 when output is None.
    unsigned int CreateSource(AudioSource* owner);
    /// Frees the source of `owner`.
    void DestroySource(AudioSource* owner, unsigned int source);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
