// An animator's parameters: bool, float, int and trigger values by name or by hash, a playback
// speed and an enabled flag. It only stores state: the pose system reads the values (and consumes
// triggers) when it exists; nothing here plays animations.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Kind of an animator parameter.
enum class AnimatorParameterType
{
    Float,
    Int,
    Bool,
    Trigger
};

/// A parameter's place in one animator, looked up once by hash (Animator::ParameterId) for a
/// caller that reads it every frame. Parameters are never removed, so an id stays good for the
/// animator's life; the default id names no parameter.
struct AnimatorParameterId
{
    int slot = -1;
    bool IsValid() const { return slot >= 0; }
};

class Animator final : public Component
{
public:
    /// Stable 32-bit hash of a parameter name (FNV-1a), equal across runs.
    static int StringToHash(std::string_view name);

    /// Declares a parameter (as an animation controller would). Re-declaring a name with the same
    /// type keeps its value; with another type it is logged and refused.
    bool AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0.0f);
    /// True when a parameter of that name (or hash) exists.
    bool HasParameter(int hash) const;
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    /// Number of declared parameters.
    int ParameterCount() const { return int(m_params.size()); }
    /// The id of the parameter with that hash and type; an invalid id when there is none or it
    /// has another type (nothing is logged: the by-hash calls report those).
    AnimatorParameterId ParameterId(int hash, AnimatorParameterType type) const;
    /// Reads (a bool's or a float's) and consumes (a trigger's) value by a valid id that
    /// ParameterId gave for this animator, without a search.
    bool GetBool(AnimatorParameterId id) const { return m_params[std::size_t(id.slot)].value != 0.0f; }
    float GetFloat(AnimatorParameterId id) const { return m_params[std::size_t(id.slot)].value; }
    bool ConsumeTrigger(AnimatorParameterId id)
    {
        float& value = m_params[std::size_t(id.slot)].value;
        if (value == 0.0f)
        {
            return false;
        }
        value = 0.0f;
        Changed();
        return true;
    }

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    /// Sets a trigger: it stays set until reset or consumed.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    /// True while the trigger is set.
    bool IsTriggerSet(int hash) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    /// Returns whether the trigger was set and clears it (for the pose system's transitions).
    bool ConsumeTrigger(int hash);

    /// Taken anew by every write of a parameter (set, reset, consumed, declared), from a count
    /// shared by all animators, so no two writes anywhere share one (0: never written). A reader
    /// that saw this stamp and finds it again knows that no parameter has changed since.
    std::uint64_t ChangeStamp() const { return m_changeStamp; }

    /// Playback speed multiplier (1 = normal).
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

private:
    // Compact, so the lookups a pose system makes every frame read few cache lines; the names
    // (for messages only) live apart in m_names.
    struct Parameter
    {
        int hash;
        AnimatorParameterType type;
        float value = 0.0f; ///< float, bool and trigger (0 or 1)
        int intValue = 0;
    };
    void Changed();
    Parameter* Find(int hash, AnimatorParameterType type, const char* op);
    const Parameter* Find(int hash, AnimatorParameterType type, const char* op) const;

    std::vector<Parameter> m_params;
    std::uint64_t m_changeStamp = 0;
    float m_speed = 1.0f;
    std::vector<std::string> m_names;  ///< m_params[i]'s name
    mutable std::vector<int> m_warned; ///< hashes already reported as missing or mistyped
};

} // namespace engine
