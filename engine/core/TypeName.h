// The readable name of a C++ type ("GameManager", "QAVVirtualStorage.CurrencyManager"), for log
// messages that name a class. Namespaces are joined with '.', as the game's messages write them.
#pragma once

#include <string>
#include <typeinfo>

namespace engine
{

/// Demangled name of a type_info, with "::" written as ".".
std::string TypeNameOf(const std::type_info& type);

template <class T> const std::string& TypeName()
{
    static const std::string name = TypeNameOf(typeid(T));
    return name;
}

} // namespace engine
