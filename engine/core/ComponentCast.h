// The cast behind GetComponent<T>: what dynamic_cast answers, remembered per (dynamic type, T)
// pair, so a lookup costs a few pointer compares instead of a walk of the class hierarchy that
// compares type names. The answer (castable, and the pointer adjustment) depends only on the
// object's dynamic type, so it holds for every object of that type. Main thread only, like the
// objects it casts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine::detail
{

/// Remembered answers for one target type: open addressing over the dynamic type's type_info.
struct CastCache
{
    static constexpr std::size_t kSlots = 64;
    static constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
    const std::type_info* types[kSlots] = {};
    std::ptrdiff_t offsets[kSlots] = {};
};

/// `object` as a T (a class it derives from, or a cross-cast to another base), or null.
template <class T, class From> T* CachedCast(From* object)
{
    using Target = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Target, std::remove_cv_t<From>>)
    {
        return object;
    }
    else
    {
        if (!object)
        {
            return nullptr;
        }
        static CastCache cache;
        const std::type_info* dynamicType = &typeid(*object);
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(dynamicType) >> 4) % CastCache::kSlots;
        for (std::size_t probe = 0; probe < CastCache::kSlots; ++probe, slot = (slot + 1) % CastCache::kSlots)
        {
            if (cache.types[slot] == dynamicType)
            {
                const std::ptrdiff_t offset = cache.offsets[slot];
                if (offset == CastCache::kNoCast)
                {
                    return nullptr;
                }
                auto* bytes = reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(object));
                return reinterpret_cast<Target*>(bytes + offset);
            }
            if (!cache.types[slot])
            {
                Target* result = dynamic_cast<Target*>(const_cast<std::remove_cv_t<From>*>(object));
                cache.offsets[slot] = result ? reinterpret_cast<char*>(result) -
                                                   reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(object))
                                             : CastCache::kNoCast;
                cache.types[slot] = dynamicType;
                return result;
            }
        }
        return dynamic_cast<Target*>(const_cast<std::remove_cv_t<From>*>(object)); // more types than slots
    }
}

} // namespace engine::detail
