/*
 * Turns each haptic request into a rumble of two motor strengths and a length, hands it to an SDL
 * game controller or to no device, and appends the outcome to a bounded record. Play and Vibrate
 * both go through Rumble, whose result becomes the felt flag that Record stores. The controller is
 * looked up again for each rumble or support query, so one that is plugged in or pulled out during
 * the run is noticed. The constructor settles the backend once and claims the service slot that
 * Exists and Current read.
 */
#include "engine/haptics/Haptics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

#include <SDL.h>
#include <algorithm>

namespace engine
{
namespace
{
/// A rumble standing in for each pattern: low- and high-frequency motor strength and length.
struct RumblePattern
{
    float low;
    float high;
    int milliseconds;
};

// A value outside the enumerators gets zero strength and zero length rather than an undefined
// result.
RumblePattern PatternOf(HapticTypes type)
{
    switch (type)
    {
    case HapticTypes::Selection: return {0.0f, 0.30f, 20};
    case HapticTypes::Success: return {0.30f, 0.60f, 60};
    case HapticTypes::Warning: return {0.50f, 0.50f, 80};
    case HapticTypes::Failure: return {0.70f, 0.40f, 120};
    case HapticTypes::LightImpact: return {0.10f, 0.35f, 25};
    case HapticTypes::MediumImpact: return {0.30f, 0.60f, 40};
    case HapticTypes::HeavyImpact: return {0.70f, 0.90f, 60};
    case HapticTypes::RigidImpact: return {0.20f, 1.00f, 20};
    case HapticTypes::SoftImpact: return {0.40f, 0.20f, 40};
    }
    return {0.0f, 0.0f, 0};
}

constexpr RumblePattern kPlainVibration{1.0f, 1.0f, 400};

// Clamping comes first because converting a float outside the range of Uint16 is undefined. The
// fraction is cut off, not rounded: 0.5 gives 32767.5 and so 32767.
Uint16 Strength(float x) { return static_cast<Uint16>(std::clamp(x, 0.0f, 1.0f) * 65535.0f); }
} // namespace

/// The SDL game-controller subsystem and the controller that rumbles, if one is connected.
struct Haptics::Controller
{
    // True only when the subsystem started, so the destructor quits it only if this object's own
    // start succeeded.
    bool subsystem = false;
    SDL_GameController* pad = nullptr;

    Controller() { subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~Controller()
    {
        // The controller must be closed while the subsystem still runs, so this comes before the
        // quit below.
        if (pad)
        {
            SDL_GameControllerClose(pad);
        }
        if (subsystem)
        {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
    }

    /// The open controller if it is still attached, else the first one that can rumble.
    SDL_GameController* Find()
    {
        if (!subsystem)
        {
            return nullptr;
        }
        if (pad && SDL_GameControllerGetAttached(pad))
        {
            return pad;
        }
        // The open controller was detached: close its handle and clear the pointer, so that
        // neither a leak nor a stale pointer remains if the search below finds nothing.
        if (pad)
        {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
        {
            if (!SDL_IsGameController(i))
            {
                continue;
            }
            SDL_GameController* candidate = SDL_GameControllerOpen(i);
            // Rumble support can only be asked of an open controller, so each candidate is opened
            // first and closed again if it cannot rumble.
            if (candidate && SDL_GameControllerHasRumble(candidate))
            {
                pad = candidate;
                return pad;
            }
            if (candidate)
            {
                SDL_GameControllerClose(candidate);
            }
        }
        return nullptr;
    }
};

Haptics::Haptics(Engine& engine, HapticsSettings settings) : m_recorderSupported(settings.recorderSupported)
{
    ServiceSlot<Haptics>::Claim(this);
    m_backend = settings.backend;
    if (m_backend == HapticsBackend::Auto)
    {
        m_backend = engine.Settings().headless ? HapticsBackend::Recorder : HapticsBackend::Controllers;
    }
    if (m_backend == HapticsBackend::Controllers)
    {
        m_controller = std::make_unique<Controller>();
        // The service stays usable after this failure: Find returns null, so requests are recorded
        // as not felt.
        if (!m_controller->subsystem)
        {
            Log::Info(std::string("Haptics: game controllers unavailable (") + SDL_GetError() +
                      "); haptics are not supported.");
        }
    }
}

Haptics::~Haptics() { ServiceSlot<Haptics>::Release(this); }

bool Haptics::Exists() { return ServiceSlot<Haptics>::Find() != nullptr; }

Haptics& Haptics::Current()
{
    return ServiceSlot<Haptics>::Current(
        "no haptics service exists",
        [] {
            return new Haptics(Engine::Inert(), HapticsSettings{HapticsBackend::Recorder, false});
        });
}

bool Haptics::IsSupported()
{
    if (m_backend == HapticsBackend::Recorder)
    {
        return m_recorderSupported;
    }
    return m_controller && m_controller->Find() != nullptr;
}

bool Haptics::Rumble(float low, float high, int milliseconds)
{
    if (m_backend == HapticsBackend::Recorder)
    {
        return m_recorderSupported;
    }
    SDL_GameController* pad = m_controller ? m_controller->Find() : nullptr;
    // SDL returns 0 when the rumble was accepted; no controller or a refusal gives false.
    return pad && SDL_GameControllerRumble(pad, Strength(low), Strength(high), static_cast<Uint32>(milliseconds)) == 0;
}

void Haptics::Play(HapticTypes type)
{
    const RumblePattern p = PatternOf(type);
    Record(type, false, Rumble(p.low, p.high, p.milliseconds));
}

void Haptics::Vibrate()
{
    // Selection only fills the type field here; the flag marks the entry as a plain vibration.
    Record(HapticTypes::Selection, true,
           Rumble(kPlainVibration.low, kPlainVibration.high, kPlainVibration.milliseconds));
}

void Haptics::Record(HapticTypes type, bool plainVibration, bool felt)
{
    // Dropping the oldest entry before adding keeps the record at 4096 entries at most.
    if (m_requests.size() >= kMaxRecorded)
    {
        m_requests.pop_front();
    }
    m_requests.push_back(HapticRequest{type, plainVibration, Time::RealtimeSinceStartup(), Time::FrameCount(), felt});
}

} // namespace engine
