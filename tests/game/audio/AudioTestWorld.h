// A small world for the audio and vibration manager tests: an engine in a fresh temporary data
// folder, the tweening service, sound rendered into memory clocked by the frames, recorded
// haptics, and a few short test clips registered under "Audio/". Test-only.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/TweenService.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <vector>

namespace audiotest
{

/// A fresh folder under the system's temporary folder, removed when the object dies.
struct TempFolder
{
    std::string path;
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "swarmline-audio-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
        {
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        }
        path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// A quiet mono tone clip `seconds` long.
inline std::shared_ptr<engine::AudioClip> ToneClip(const std::string& name, double hz, double seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] =
            static_cast<std::int16_t>(8000.0 * std::sin(6.283185307179586 * hz * static_cast<double>(i) / 44100));
    }
    return engine::AudioClip::Create(name, 44100, 1, std::move(samples));
}

class AudioTestWorld : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit AudioTestWorld(bool hapticsSupported = true)
        : m_engine(engine::EngineSettings{m_folder.path}), m_tweens(m_engine), m_device(m_engine),
          m_haptics(m_engine, engine::HapticsSettings{engine::HapticsBackend::Recorder, hapticsSupported})
    {
        AddClip("Beep", 440.0, 0.3);
        AddClip("Boop", 330.0, 0.3);
        AddClip("Long", 220.0, 2.0);
        AddClip("BlockStop2", 800.0, 0.12);
        AddClip("Cheer", 300.0, 1.0);
        AddClip("cheer", 350.0, 0.9);
    }

    static void AddClip(const std::string& name, double hz, double seconds)
    {
        engine::Resources::Add<engine::AudioClip>("Audio/" + name, ToneClip(name, hz, seconds));
    }

    /// Steps whole frames for about `seconds` of game time.
    void StepSeconds(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i)
        {
            m_engine.Step(kFrame);
        }
    }

    TempFolder m_folder;
    engine::Engine m_engine;
    engine::TweenService m_tweens;
    engine::AudioDevice m_device;
    engine::Haptics m_haptics;
};

} // namespace audiotest
