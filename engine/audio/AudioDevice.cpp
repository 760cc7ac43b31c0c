/*
 * Opens a sound output through OpenAL, falling back from a real device to rendering in memory and
 * then to silence, and keeps the library objects that clips and sources use. Sources ask for a
 * voice with CreateSource and for a clip's buffer with BufferFor; both give 0 when there is no
 * output, so no library call is made without a context. In memory mode sounds advance only when
 * samples are rendered, either by the Render-phase hook or by Render(). Teardown runs in the
 * reverse order of use: hook, sources, buffers, context, device, service slot.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>

namespace engine
{
namespace
{
// Upper bound of one render call, so the scratch buffers stay small however long a frame took:
// 10000 frames are rendered as 4096, 4096 and 1808.
constexpr std::size_t kRenderChunkFrames = 4096;

/// Keeps the sound library's and the system's probe messages (ALSA prints a dozen lines when there
/// is no sound card) off standard error while a device is opened: the service reports the outcome
/// in one line of its own. Left alone when the user asked the library for its log (ALSOFT_LOGLEVEL).
class QuietStderr
{
public:
    QuietStderr()
    {
        if (std::getenv("ALSOFT_LOGLEVEL"))
        {
            // m_saved stays -1 here, which tells the destructor that there is nothing to restore.
            return;
        }
        // Text already buffered must go out before the descriptor is switched, or it would end up
        // in /dev/null.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if the old descriptor was saved; otherwise standard error could not be
        // brought back.
        if (m_saved >= 0 && devNull >= 0)
        {
            ::dup2(devNull, STDERR_FILENO);
        }
        if (devNull >= 0)
        {
            ::close(devNull);
        }
    }
    ~QuietStderr()
    {
        if (m_saved >= 0)
        {
            // Flushes while /dev/null is still in place, so messages buffered during the probe are
            // dropped instead of appearing after the restore.
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};
} // namespace

struct AudioDevice::Impl
{
    Engine* engine = nullptr;
    AudioDeviceSettings settings;
    AudioOutput output = AudioOutput::None;
    std::string deviceName;
    int sampleRate = 44100;
    int channels = 2;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool floatRender = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    // 0 means that no hook was added; the destructor relies on this.
    int hookId = 0;
    double pendingFrames = 0.0; ///< fractional frames carried between frame-clocked renders
    std::vector<float> scratch;
    std::vector<std::int16_t> scratch16;
    // Uploads by clip id. An entry of 0 records a failed upload, so a present key does not imply a
    // usable buffer.
    std::unordered_map<std::uint64_t, ALuint> buffers;
    // Voices by owner. The pointers are not owning: a source has to leave through DestroySource
    // before it dies, because RefreshGains and the destructor call into every owner listed.
    std::unordered_map<AudioSource*, ALuint> sources;

    // Either succeeds completely or leaves device and context null and output unchanged, so that
    // the constructor can go on to OpenLoopback.
    bool OpenDevice()
    {
        QuietStderr quiet;
        device = alcOpenDevice(settings.deviceName.empty() ? nullptr : settings.deviceName.c_str());
        if (!device)
        {
            return false;
        }
        context = alcCreateContext(device, nullptr);
        // Creating the context is not enough: the al* calls elsewhere in this class act on
        // whichever context is current.
        if (!context || !alcMakeContextCurrent(context))
        {
            if (context)
            {
                alcDestroyContext(context);
                context = nullptr;
            }
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
        deviceName = name ? name : "default";
        ALCint value = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &value);
        sampleRate = value > 0 ? value : 44100;
        channels = 2;
        output = AudioOutput::Device;
        return true;
    }

    // Opens OpenAL Soft's loopback device, which plays nothing by itself and mixes only when
    // renderSamples is called. Like OpenDevice, it sets output only on success and undoes a
    // half-finished opening.
    bool OpenLoopback()
    {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        {
            return false;
        }
        // Loopback functions belong to an extension, so they are looked up by name at run time,
        // and a missing one counts as failure.
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !isSupported || !renderSamples)
        {
            return false;
        }
        device = openLoopback(nullptr);
        if (!device)
        {
            return false;
        }
        sampleRate = settings.sampleRate > 0 ? settings.sampleRate : 44100;
        channels = settings.channels == 1 ? 1 : 2;
        const ALCenum layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
        // Float samples are preferred because RenderInto can then write straight into the caller's
        // memory; otherwise 16-bit output is requested and converted there.
        floatRender = isSupported(device, sampleRate, layout, ALC_FLOAT_SOFT) == ALC_TRUE;
        // The context must be created with exactly the layout, sample type and rate that
        // RenderInto later assumes. The closing 0 ends the list.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     layout,
                                     ALC_FORMAT_TYPE_SOFT,
                                     floatRender ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                                     ALC_FREQUENCY,
                                     sampleRate,
                                     0};
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context))
        {
            if (context)
            {
                alcDestroyContext(context);
                context = nullptr;
            }
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        deviceName = "memory";
        output = AudioOutput::Loopback;
        return true;
    }

    // Renders the next `frames` frames into `out`, which must have room for frames * channels
    // floats. Needs an open loopback device. Each call moves every playing source forward, so the
    // same stretch of sound cannot be rendered twice.
    void RenderInto(float* out, std::size_t frames)
    {
        while (frames > 0)
        {
            const std::size_t chunk = std::min(frames, kRenderChunkFrames);
            if (floatRender)
            {
                renderSamples(device, out, static_cast<ALCsizei>(chunk));
            }
            else
            {
                scratch16.resize(chunk * static_cast<std::size_t>(channels));
                renderSamples(device, scratch16.data(), static_cast<ALCsizei>(chunk));
                for (std::size_t i = 0; i < scratch16.size(); ++i)
                {
                    // Maps the 16-bit range onto floats: -32768 gives -1.0 and 16384 gives 0.5.
                    out[i] = static_cast<float>(scratch16[i]) / 32768.0f;
                }
            }
            out += chunk * static_cast<std::size_t>(channels);
            frames -= chunk;
        }
    }

    /// The Render-phase step of frame-clocked memory output: this frame's sound, discarded.
    void RenderFrame()
    {
        // Carrying the fraction keeps sound in step with game time. At 44100 Hz a frame of 1/64 s
        // is worth 689.0625 frames: 689 are rendered and 0.0625 is kept, which adds up to one
        // extra frame after 16 game frames.
        pendingFrames += static_cast<double>(Time::UnscaledDeltaTime()) * sampleRate;
        const std::size_t frames = static_cast<std::size_t>(pendingFrames);
        pendingFrames -= static_cast<double>(frames);
        if (frames == 0)
        {
            return;
        }
        // Sized for one chunk only; every pass overwrites it, since rendering serves just to
        // advance the sources.
        scratch.resize(std::min(frames, kRenderChunkFrames) * static_cast<std::size_t>(channels));
        for (std::size_t left = frames; left > 0;)
        {
            const std::size_t chunk = std::min(left, kRenderChunkFrames);
            RenderInto(scratch.data(), chunk);
            left -= chunk;
        }
    }
};

// Walks down the outputs by rewriting `wanted`: Auto is resolved first, a failed Device turns into
// Loopback, and a failed Loopback leaves None. A request for None skips both openings.
AudioDevice::AudioDevice(Engine& engine, AudioDeviceSettings settings) : m_impl(std::make_unique<Impl>())
{
    ServiceSlot<AudioDevice>::Claim(this);
    Impl& impl = *m_impl;
    impl.engine = &engine;
    // Must be stored before the open calls, which read the device name, rate and channels from the
    // Impl.
    impl.settings = settings;

    AudioOutput wanted = settings.output;
    if (wanted == AudioOutput::Auto)
    {
        wanted = engine.Settings().headless ? AudioOutput::Loopback : AudioOutput::Device;
    }
    if (wanted == AudioOutput::Device && !impl.OpenDevice())
    {
        Log::Info("Audio: no sound device could be opened (" +
                  (settings.deviceName.empty() ? std::string("system default") : "'" + settings.deviceName + "'") +
                  "); the game runs without sound.");
        wanted = AudioOutput::Loopback;
    }
    if (wanted == AudioOutput::Loopback && !impl.OpenLoopback())
    {
        Log::Info("Audio: the sound library cannot render into memory either; every sound stays silent.");
        impl.output = AudioOutput::None;
    }
    // A real device runs on its own clock, so only memory output needs frames to drive it.
    if (impl.output == AudioOutput::Loopback && settings.clockWithFrames)
    {
        impl.hookId = engine.AddHook(FramePhase::Render, [this] { m_impl->RenderFrame(); });
    }
}

// Sources survive the service: DetachFromDevice clears their voice but keeps clip, volume and
// other settings, so a later service can play them.
AudioDevice::~AudioDevice()
{
    Impl& impl = *m_impl;
    // The hook captures `this` and must be gone before the Impl is; the stored engine pointer is
    // used only while an engine exists.
    if (impl.hookId != 0 && Engine::Exists())
    {
        impl.engine->RemoveHook(impl.hookId);
    }
    // Sources first (they hold buffers), then buffers, then the context and the device.
    auto sources = impl.sources;
    // Iterates over a copy because DetachFromDevice calls DestroySource, which erases the owner
    // from impl.sources and would invalidate the loop's iterator.
    for (auto& [owner, name] : sources)
    {
        owner->DetachFromDevice();
    }
    for (auto& [id, buffer] : impl.buffers)
    {
        // Entries of 0 from failed uploads are harmless here, as OpenAL ignores the deletion of
        // buffer 0.
        alDeleteBuffers(1, &buffer);
    }
    impl.buffers.clear();
    if (impl.context)
    {
        // A context must not be current while it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl.context);
    }
    if (impl.device)
    {
        alcCloseDevice(impl.device);
    }
    // Released last, since the detaching sources above reach this object through Current().
    ServiceSlot<AudioDevice>::Release(this);
}

bool AudioDevice::Exists() { return ServiceSlot<AudioDevice>::Find() != nullptr; }

AudioDevice& AudioDevice::Current()
{
    // The factory passed here builds a service with output None on the inert engine: it opens
    // nothing and adds no hook.
    return ServiceSlot<AudioDevice>::Current(
        "no audio device service exists",
        [] { return new AudioDevice(Engine::Inert(), AudioDeviceSettings{AudioOutput::None}); });
}

AudioOutput AudioDevice::Output() const { return m_impl->output; }
const std::string& AudioDevice::DeviceName() const { return m_impl->deviceName; }
int AudioDevice::SampleRate() const { return m_impl->sampleRate; }
int AudioDevice::Channels() const { return m_impl->channels; }

// With clockWithFrames on, the sound rendered here comes on top of what the hook renders each
// frame, so sources advance by both.
std::vector<float> AudioDevice::Render(std::size_t frames)
{
    if (m_impl->output != AudioOutput::Loopback)
    {
        return {};
    }
    std::vector<float> out(frames * static_cast<std::size_t>(m_impl->channels));
    m_impl->RenderInto(out.data(), frames);
    return out;
}

// Visits every tracked source whichever group changed, because a group's volume also affects the
// groups below it. ApplyGain leaves the map alone, so iterating directly is fine.
void AudioDevice::RefreshGains()
{
    for (auto& [owner, name] : m_impl->sources)
    {
        owner->ApplyGain();
    }
}

// Caches by clip id, not by address, so a new clip at a freed clip's address cannot pick up the
// old sound. Also returns 0 when the upload failed.
unsigned int AudioDevice::BufferFor(const AudioClip& clip)
{
    if (m_impl->output == AudioOutput::None)
    {
        return 0;
    }
    auto it = m_impl->buffers.find(clip.GetId());
    if (it != m_impl->buffers.end())
    {
        return it->second;
    }
    ALuint buffer = 0;
    // Clears any error left by earlier calls; otherwise the check below would blame this clip for
    // it.
    alGetError();
    alGenBuffers(1, &buffer);
    const auto& samples = clip.GetSamples();
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
    alBufferData(buffer, clip.GetChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.GetFrequency());
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Error("Audio: clip '" + clip.GetName() + "' could not be handed to the sound library");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    m_impl->buffers[clip.GetId()] = buffer; // a failed upload is not retried for every play
    return buffer;
}

// Called from the clip's destructor. An unknown id, such as that of a clip never played, is
// ignored. No source may still have the buffer attached, since OpenAL refuses to delete a buffer
// in use.
void AudioDevice::ForgetClip(std::uint64_t clipId)
{
    auto it = m_impl->buffers.find(clipId);
    if (it != m_impl->buffers.end())
    {
        if (it->second != 0)
        {
            alDeleteBuffers(1, &it->second);
        }
        m_impl->buffers.erase(it);
    }
}

// Tracks the owner only on success, so a source that got 0 has nothing to give back.
unsigned int AudioDevice::CreateSource(AudioSource* owner)
{
    if (m_impl->output == AudioOutput::None)
    {
        return 0;
    }
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
    {
        return 0;
    }
    // Game sounds are not placed in space: at the listener, with no distance fall-off. (Direct
    // channels stay off: they would drop a stereo clip's channels on a mono output.)
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // OpenAL's default maximum gain of 1 would cut off boosted groups; 20 dB raises the limit to
    // 10.
    alSourcef(source, AL_MAX_GAIN, DecibelsToLinear(kMaxDecibels));
    m_impl->sources[owner] = source;
    return source;
}

// Changes the source map, so it must not be called while that map is being iterated.
void AudioDevice::DestroySource(AudioSource* owner, unsigned int source)
{
    m_impl->sources.erase(owner);
    if (source != 0)
    {
        ALuint name = source;
        alSourceStop(name);
        // Detaching the buffer lets the clip's upload be deleted afterwards.
        alSourcei(name, AL_BUFFER, 0);
        alDeleteSources(1, &name);
    }
}

} // namespace engine
