/*
 * Stores animator parameters in one flat list identified by name hash, and lets callers declare,
 * read and write them. By-hash reads and writes go through a single search that checks the type as
 * well, so a missing or mistyped parameter yields a neutral value or an ignored write instead of a
 * failure. Successful writes finish by taking a new change stamp, which is how readers detect that
 * something moved. A parameter has to be declared before it can be set, since setters never create
 * one.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine
{

namespace
{
const char* TypeName(AnimatorParameterType t)
{
    switch (t)
    {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enum, so messages still get printable text.
    return "?";
}
} // namespace

int Animator::StringToHash(std::string_view name)
{
    // Unsigned arithmetic wraps modulo 2^32, which the hash relies on, and the unsigned char loop
    // variable keeps bytes above 127 from being sign-extended. "a" gives 3826002220, returned as
    // the int -468965076, so negative hashes are normal.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
    {
        h = (h ^ c) * 16777619u;
    }
    return static_cast<int>(h);
}

bool Animator::AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue)
{
    const int hash = StringToHash(name);
    for (const Parameter& p : m_params)
    {
        // Identity is the hash alone; names are not compared.
        if (p.hash == hash)
        {
            if (p.type != type)
            {
                Log::Error("Animator '" + GetGameObject().GetName() + "': parameter '" + std::string(name) +
                           "' is already a " + TypeName(p.type) + "; not redeclared as a " + TypeName(type));
                return false;
            }
            // Nothing was written, so the stamp stays as it is and readers need not refresh.
            return true;
        }
    }
    Parameter p{hash, type};
    if (type == AnimatorParameterType::Int)
    {
        // The cast drops the fraction: a default of 2.9 is stored as 2.
        p.intValue = int(defaultValue);
    }
    else
    {
        // Bools and triggers are normalised to 0 or 1, so a default of 0.25 becomes 1.
        p.value = type == AnimatorParameterType::Float ? defaultValue : (defaultValue != 0.0f ? 1.0f : 0.0f);
    }
    // Both lists must grow together, because a parameter's index also finds its name. Appending
    // keeps slots already handed out correct.
    m_params.push_back(p);
    m_names.emplace_back(name);
    Changed();
    return true;
}

void Animator::Changed()
{
    static std::uint64_t lastStamp = 0; // animators are written on the main thread only
    // Incrementing first makes the earliest stamp 1, leaving 0 for an animator never written.
    m_changeStamp = ++lastStamp;
}

bool Animator::HasParameter(int hash) const
{
    return std::any_of(m_params.begin(), m_params.end(), [hash](const Parameter& p) { return p.hash == hash; });
}

AnimatorParameterId Animator::ParameterId(int hash, AnimatorParameterType type) const
{
    for (std::size_t i = 0; i < m_params.size(); ++i)
    {
        if (m_params[i].hash == hash)
        {
            // A hash occurs at most once in the list, so a type mismatch ends the search.
            return m_params[i].type == type ? AnimatorParameterId{int(i)} : AnimatorParameterId{};
        }
    }
    return {};
}

// Warns once per hash, whatever the operation or reason, so a call repeated each frame cannot
// flood the log. The returned pointer goes stale when a later declaration reallocates the list.
const Animator::Parameter* Animator::Find(int hash, AnimatorParameterType type, const char* op) const
{
    for (const Parameter& p : m_params)
    {
        if (p.hash == hash)
        {
            if (p.type == type)
            {
                return &p;
            }
            if (std::find(m_warned.begin(), m_warned.end(), hash) == m_warned.end())
            {
                m_warned.push_back(hash);
                // The element's offset from the start of the list is its index into the names.
                Log::Warning("Animator '" + GetGameObject().GetName() + "': " + op + " on '" +
                             m_names[std::size_t(&p - m_params.data())] + "', which is a " + TypeName(p.type) +
                             " parameter; ignored");
            }
            return nullptr;
        }
    }
    if (std::find(m_warned.begin(), m_warned.end(), hash) == m_warned.end())
    {
        m_warned.push_back(hash);
        Log::Warning("Animator '" + GetGameObject().GetName() + "': " + op + ": no parameter with hash " +
                     std::to_string(hash) + "; ignored");
    }
    return nullptr;
}

Animator::Parameter* Animator::Find(int hash, AnimatorParameterType type, const char* op)
{
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(hash, type, op));
}

void Animator::SetBool(int hash, bool value)
{
    if (Parameter* p = Find(hash, AnimatorParameterType::Bool, "SetBool"))
    {
        p->value = value ? 1.0f : 0.0f;
        // The stamp advances even when the value is unchanged.
        Changed();
    }
}

bool Animator::GetBool(int hash) const
{
    const Parameter* p = Find(hash, AnimatorParameterType::Bool, "GetBool");
    return p && p->value != 0.0f;
}

void Animator::SetFloat(int hash, float value)
{
    if (Parameter* p = Find(hash, AnimatorParameterType::Float, "SetFloat"))
    {
        p->value = value;
        Changed();
    }
}

float Animator::GetFloat(int hash) const
{
    const Parameter* p = Find(hash, AnimatorParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}

void Animator::SetInteger(int hash, int value)
{
    if (Parameter* p = Find(hash, AnimatorParameterType::Int, "SetInteger"))
    {
        p->intValue = value;
        Changed();
    }
}

int Animator::GetInteger(int hash) const
{
    const Parameter* p = Find(hash, AnimatorParameterType::Int, "GetInteger");
    return p ? p->intValue : 0;
}

void Animator::SetTrigger(int hash)
{
    if (Parameter* p = Find(hash, AnimatorParameterType::Trigger, "SetTrigger"))
    {
        p->value = 1.0f;
        Changed();
    }
}

void Animator::ResetTrigger(int hash)
{
    if (Parameter* p = Find(hash, AnimatorParameterType::Trigger, "ResetTrigger"))
    {
        p->value = 0.0f;
        Changed();
    }
}

bool Animator::IsTriggerSet(int hash) const
{
    const Parameter* p = Find(hash, AnimatorParameterType::Trigger, "IsTriggerSet");
    return p && p->value != 0.0f;
}

bool Animator::ConsumeTrigger(int hash)
{
    Parameter* p = Find(hash, AnimatorParameterType::Trigger, "ConsumeTrigger");
    if (!p || p->value == 0.0f)
    {
        // An unset trigger leaves the stamp alone, unlike ResetTrigger, which always advances it.
        return false;
    }
    p->value = 0.0f;
    Changed();
    return true;
}

} // namespace engine
