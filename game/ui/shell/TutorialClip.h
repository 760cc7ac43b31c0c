// The tutorial's clip: a short looping picture sequence made in code (there is no video decoder
// among the game's libraries) — a finger draws a road from the crowd's platform to the rocket's and
// the crowd walks it. It plays like a video player: prepare, check it is prepared, play; each frame
// is drawn into its own texture. It knows nothing of screens.
#pragma once

#include <memory>

namespace engine
{
class Texture;
}

class TutorialClip
{
public:
    /// Length of one loop of the clip, seconds.
    static constexpr float kLoopSeconds = 3.0f;

    /// A clip of `width` × `height` pixels; a size below 1 makes a clip that never prepares.
    TutorialClip(int width, int height);

    /// Starts preparing; the clip is prepared from the next Advance on.
    void Prepare();
    bool IsPrepared() const { return m_prepared; }
    /// Starts playback from the beginning (only once prepared).
    void Play();
    bool IsPlaying() const { return m_playing; }
    /// Moves the clip on by `seconds` and draws the frame at the new time into the texture.
    void Advance(float seconds);
    /// The picture of the current frame (null until prepared).
    const std::shared_ptr<engine::Texture>& Texture() const { return m_texture; }
    /// Seconds played.
    float Time() const { return m_time; }

private:
    void DrawFrame();

    int m_width;
    int m_height;
    bool m_preparing = false;
    bool m_prepared = false;
    bool m_playing = false;
    float m_time = 0.0f;
    std::shared_ptr<engine::Texture> m_texture;
};
