// Once warmed up, the in-game display allocates nothing from one frame to the next while thirty
// cash icons fly into the score over its level bar and the obstacle flash fades: the engine's
// frame (the display, the icons' tweens, layout) and the interface pass. Launching an icon may
// allocate; flying may not. (A label whose text changes, as the score does when cash arrives, is
// laid out again and allocates in that frame.) This program replaces the global allocator with a
// counting one, so it is a program of its own.
#include "bench/ui/InGameDisplayScene.h"
#include "engine/render/UiBatcher.h"
#include "game/crowd/PathManager.h"
#include "game/ui/UICoinDynamic.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

// The replacement pairs malloc with free itself; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace engine;

TEST(InGameDisplayAllocations, ThirtyFlyingIconsAndTheFlashAllocateNothingPerFrame)
{
    InGameDisplayScene scene("swarmline-test-ui-display-alloc");
    ASSERT_NE(scene.hud, nullptr);
    UiBatch batch;
    int landed = 0;
    engine::Connection landing(UICoinDynamic::EventOnUICoinAnim, [&] { ++landed; });
    scene.LaunchIcons(30);
    PathManager::onCharacterHitObstacle.Raise(engine::Vector3(0, 0, 10));
    for (int frame = 0; frame < 3; ++frame) // warm-up: the batch's buffers, the text layouts
    {
        scene.Step();
        batch.Clear();
        UiBatcher::Build(batch);
    }
    const long before = g_allocations.load();
    for (int frame = 0; frame < 18; ++frame) // 0.3 s: every icon is still in flight (0.4 s at least)
    {
        scene.Step();
        batch.Clear();
        UiBatcher::Build(batch);
    }
    const long allocations = g_allocations.load() - before;
    EXPECT_EQ(landed, 0);
    EXPECT_GE(batch.elements, 30);
    EXPECT_EQ(allocations, 0) << "allocations in 18 frames of flight";
}
