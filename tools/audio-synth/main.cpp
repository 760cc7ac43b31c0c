// audio-synth: writes the game's sound clips as WAV files (16-bit PCM, 44.1 kHz, mono).
//   audio-synth OUTDIR          write every clip to OUTDIR/<name>.wav
//   audio-synth --check DIR     exit 1 unless every clip in DIR matches the recipes byte for byte
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/FileSystem.h"
#include "tools/audio-synth/ClipRecipes.h"
#include "tools/audio-synth/SynthKit.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    // A single argument that starts with '-' is refused, so "--check" without a folder prints the
    // usage instead of creating a folder of that name.
    if (!(argc == 2 && argv[1][0] != '-') && !check)
    {
        std::fprintf(stderr, "usage: audio-synth OUTDIR | audio-synth --check DIR\n");
        return 2;
    }
    // The folder is the last argument in both forms.
    const std::string dir = argv[argc - 1];
    if (!check && !engine::FileSystem::CreateDirectories(dir))
    {
        std::fprintf(stderr, "audio-synth: cannot create the folder '%s'\n", dir.c_str());
        return 1;
    }
    int failures = 0;
    for (synth::SynthClip& clip : synth::SynthesiseAllClips())
    {
        const std::string path = dir + "/" + clip.name + ".wav";
        engine::AudioClip pcm(clip.name, synth::kSampleRate, 1, std::move(clip.samples));
        // Both modes encode the clip the same way, so a check compares whole files, header
        // included, with what a write would produce.
        const std::vector<std::uint8_t> bytes = engine::WavFile::Encode(pcm);
        if (check)
        {
            auto existing = engine::FileSystem::ReadAll(path);
            if (!existing || *existing != bytes)
            {
                std::fprintf(stderr, "audio-synth: %s %s\n", path.c_str(), existing ? "differs" : "is missing");
                // Counted instead of stopping, so one run reports every clip that differs or is
                // missing.
                ++failures;
            }
            // Keeps check mode from ever reaching the write below.
            continue;
        }
        std::string error;
        if (!engine::FileSystem::WriteAtomic(path, bytes.data(), bytes.size(), &error))
        {
            std::fprintf(stderr, "audio-synth: cannot write '%s': %s\n", path.c_str(), error.c_str());
            ++failures;
            // A failed write does not stop the remaining clips either; the exit code reports it at
            // the end.
            continue;
        }
        std::printf("%s  %.3f s\n", path.c_str(), static_cast<double>(pcm.GetLength()));
    }
    return failures == 0 ? 0 : 1;
}
