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

/// `object`, whose dynamic type is `dynamicType`, as a T (a class it derives from, or a
/// cross-cast to another base), or null. Callers that keep each object's dynamic type beside it
/// (a game object's component list) pass it in, so a miss never reads the object itself.
template <class T, class From> T* CachedCast(From* object, const std::type_info* dynamicType)
{
    using Target = std::remove_cv_t<T>;
    auto* mutableObject = const_cast<std::remove_cv_t<From>*>(object);
    if constexpr (std::is_base_of_v<Target, std::remove_cv_t<From>>)
    {
        return mutableObject;
    }
    else
    {
        static CastCache cache;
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
                return reinterpret_cast<Target*>(reinterpret_cast<char*>(mutableObject) + offset);
            }
            if (!cache.types[slot])
            {
                Target* result = dynamic_cast<Target*>(mutableObject);
                cache.offsets[slot] = result ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(mutableObject)
                                             : CastCache::kNoCast;
                cache.types[slot] = dynamicType;
                return result;
            }
        }
        return dynamic_cast<Target*>(mutableObject); // more types than slots
    }
}

/// `object` as a T (a class it derives from, or a cross-cast to another base), or null.
template <class T, class From> T* CachedCast(From* object)
{
    if (!object)
    {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<From>>)
    {
        return const_cast<std::remove_cv_t<From>*>(object);
    }
    else
    {
        return CachedCast<T>(object, &typeid(*object));
    }
}

} // namespace engine::detail
