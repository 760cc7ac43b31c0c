// Once warmed up, the in-game display allocates nothing from one frame to the next while thirty
// cash icons fly into the score over its level bar and the obstacle flash fades: the engine's
// frame (the display, the icons' tweens, layout) and the interface pass. Launching an icon may
// allocate; flying may not. (A label whose text changes, as the score does when cash arrives, is
// laid out again and allocates in that frame.) This program links the counting global
// allocator, so it is a program of its own.
#include "bench/ui/InGameDisplayScene.h"
#include "engine/render/UiBatcher.h"
#include "game/crowd/PathManager.h"
#include "game/ui/play/UICoinDynamic.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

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
    const long before = testing_support::AllocationCount();
    for (int frame = 0; frame < 18; ++frame) // 0.3 s: every icon is still in flight (0.4 s at least)
    {
        scene.Step();
        batch.Clear();
        UiBatcher::Build(batch);
    }
    const long allocations = testing_support::AllocationCount() - before;
    EXPECT_EQ(landed, 0);
    EXPECT_GE(batch.elements, 30);
    EXPECT_EQ(allocations, 0) << "allocations in 18 frames of flight";
}
