/*
 * Turns a type_info into the dotted name used in log messages, falling back to the raw type name
 * when demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine
{

std::string TypeNameOf(const std::type_info& type)
{
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string raw = status == 0 && demangled ? demangled.get() : type.name();
    // Removed before the separators are rewritten, as the marker itself contains "::":
    // engine::(anonymous namespace)::Foo becomes engine::Foo, then engine.Foo.
    const std::string anonymous = "(anonymous namespace)::";
    for (std::size_t pos = raw.find(anonymous); pos != std::string::npos; pos = raw.find(anonymous))
    {
        raw = raw.substr(0, pos) + raw.substr(pos + anonymous.size());
    }
    std::string name;
    name.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':')
        {
            name += '.';
            ++i;
        }
        else
        {
            name += raw[i];
        }
    }
    return name;
}

} // namespace engine
