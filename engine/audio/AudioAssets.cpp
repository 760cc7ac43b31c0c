/*
 * Loads the WAV files directly inside the "audio" subfolder of the assets folder and registers
 * each as a clip resource, returning how many were added. Problems are logged rather than thrown,
 * so one bad file costs only its own clip.
 */
#include "engine/audio/AudioAssets.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine
{

int InstallAudioClips(const std::string& assetsFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(assetsFolder) / "audio";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
    {
        Log::Warning("Audio: no clip folder '" + folder.string() + "'; the game has no sounds");
        return 0;
    }
    std::vector<fs::path> files;
    // The error-code overloads report a failed listing through ec, which ends the loop; files
    // collected before that are still loaded.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        std::string ext = it->path().extension().string();
        // Lowercasing lets "HIT.WAV" match too.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".wav" && it->is_regular_file(ec))
        {
            files.push_back(it->path());
        }
    }
    if (ec)
    {
        Log::Error("Audio: cannot list the clip folder '" + folder.string() + "': " + ec.message());
    }
    // Directory iteration order is unspecified, so sorting makes the registration order
    // repeatable.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const fs::path& file : files)
    {
        auto clip = WavFile::Load(file.string());
        if (!clip)
        {
            Log::Error("Audio: clip skipped: " + clip.ErrorMessage());
            continue;
        }
        Resources::Add<AudioClip>(kAudioResourceFolder + clip.Value()->GetName(), clip.Value());
        ++added;
    }
    return added;
}

} // namespace engine
