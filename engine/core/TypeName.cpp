#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine
{

std::string TypeNameOf(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (std::size_t pos = name.find("::"); pos != std::string::npos; pos = name.find("::", pos))
    {
        name.replace(pos, 2, ".");
    }
    return name;
}

} // namespace engine
