// The haptics service: haptic patterns by kind, the plain vibration and the support query. On the
// desktop a game controller's rumble stands in for the phone's motor (no controller: no support).
// Every request is recorded (kind, time, whether felt) for headless runs and tests. One per Engine,
// made by whoever builds the runtime; it never decides when to vibrate.
#pragma once

#include "engine/haptics/HapticTypes.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace engine
{

class Engine;

/// Where haptic requests go.
enum class HapticsBackend
{
    Auto,        ///< game controllers in a window, the recorder alone when headless
    Controllers, ///< the first game controller that can rumble (SDL), if any
    Recorder     ///< nowhere: requests are only recorded
};

struct HapticsSettings
{
    HapticsBackend backend = HapticsBackend::Auto;
    bool recorderSupported = false; ///< Recorder: what the support query answers (tests set it)
};

/// One request, as recorded.
struct HapticRequest
{
    HapticTypes type = HapticTypes::Selection; ///< the pattern (unused for a plain vibration)
    bool plainVibration = false;               ///< the device's plain vibration rather than a pattern
    double timeSeconds = 0.0;                  ///< real time since start-up when it was asked for
    std::uint64_t frame = 0;                   ///< frame count when it was asked for
    bool felt = false;                         ///< a device played it
};

class Haptics
{
public:
    /// Opens the backend `settings` name for `engine`.
    explicit Haptics(Engine& engine, HapticsSettings settings = {});
    /// Closes the controller and the controller subsystem it opened.
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// True while a haptics service exists.
    static bool Exists();
    /// The running service (only when Exists()).
    static Haptics& Current();

    /// The backend in use (never Auto).
    HapticsBackend Backend() const { return m_backend; }
    /// Whether haptic patterns can be felt (a rumbling controller is connected; Recorder: as set).
    bool IsSupported();
    /// Plays one pattern of `type` once, if supported; recorded either way.
    void Play(HapticTypes type);
    /// The plain vibration (a long strong rumble on a controller); recorded either way.
    void Vibrate();

    /// Every request so far, oldest first (the most recent kMaxRecorded are kept).
    const std::deque<HapticRequest>& Requests() const { return m_requests; }
    /// Forgets the recorded requests.
    void ClearRequests() { m_requests.clear(); }
    /// How many requests the record keeps.
    static constexpr std::size_t kMaxRecorded = 4096;

private:
    struct Controller;
    bool Rumble(float low, float high, int milliseconds);
    void Record(HapticTypes type, bool plainVibration, bool felt);

    HapticsBackend m_backend = HapticsBackend::Recorder;
    bool m_recorderSupported = false;
    std::unique_ptr<Controller> m_controller;
    std::deque<HapticRequest> m_requests;
};

} // namespace engine
