// A screen that does not change allocates nothing from one frame to the next: the engine's frame
// (input, the event system, updates, layout) and the interface pass that turns it into triangles.
// This program links the counting global allocator, so it is a program of its own.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Icons.h"
#include "engine/render/UiBatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineTest.h"

#include <vector>

using namespace engine;

namespace
{
class StaticScreen : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Input::Install(*m_engine);
        ui::EventSystem::Install(*m_engine);
    }
    static GameObject* Widget(GameObject* parent, const char* name, Vector2 size, Vector2 position = {0, 0})
    {
        GameObject* go = GameObject::Create(name, &parent->GetTransform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return go;
    }
    /// One frame as the game runs it: the engine's step, then the interface pass into `batch`.
    void Frame(UiBatch& batch)
    {
        Step();
        batch.Clear();
        UiBatcher::Build(batch);
    }
};
} // namespace

TEST_F(StaticScreen, AFrameOfAnUnchangingScreenAllocatesNothing)
{
    // A menu-like screen of about 200 widgets: a faded panel, grids of icon buttons with labels,
    // rich-text labels with outlines, a slider, a toggle, a radial timer, a nine-sliced frame and
    // a picture of a texture.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto icon = ui::Icons::MakeTexture("Gem", 64);
    GameObject* panel = Widget(canvas, "Panel", {1000, 1800});
    panel->AddComponent<ui::Image>()->cornerRadius = 40.0f;
    panel->AddComponent<ui::CanvasGroup>()->SetAlpha(0.9f);
    for (int p = 0; p < 4; ++p)
    {
        GameObject* grid = Widget(panel, "Grid", {960, 400}, {0, 600.0f - 420.0f * p});
        grid->AddComponent<ui::GridLayout>()->cellSize = {180, 180};
        for (int i = 0; i < 20; ++i)
        {
            GameObject* cell = Widget(grid, "Cell", {180, 180});
            cell->AddComponent<ui::Image>()->texture = icon;
            cell->AddComponent<ui::Button>();
            GameObject* label = Widget(cell, "Label", {180, 60});
            auto* text = label->AddComponent<ui::Text>();
            text->text = "<color=yellow>" + std::to_string(i * 25) + "</color> gems";
            text->outlineWidth = 0.5f;
        }
    }
    GameObject* title = Widget(panel, "Title", {900, 120}, {0, 820});
    title->AddComponent<ui::Text>()->text = "A long <b>title</b> that wraps over two lines of the box";
    GameObject* slider = Widget(panel, "Slider", {600, 40}, {0, -780});
    slider->AddComponent<ui::Image>();
    GameObject* fill = Widget(slider, "Fill", {0, 0});
    fill->AddComponent<ui::Image>()->color = Color(0.2f, 0.8f, 0.3f, 1.0f);
    auto* s = slider->AddComponent<ui::Slider>();
    s->fillRect = fill->GetComponent<ui::RectTransform>();
    s->SetValue(0.4f);
    Widget(panel, "Toggle", {80, 80}, {-400, -860})->AddComponent<ui::Toggle>();
    auto* timer = Widget(panel, "Timer", {120, 120}, {400, -860})->AddComponent<ui::Image>();
    timer->type = ui::ImageType::Filled;
    timer->fillMethod = ui::FillMethod::Radial360;
    timer->fillAmount = 0.65f;
    auto* frame = Widget(panel, "Frame", {300, 200}, {0, -650})->AddComponent<ui::Image>();
    frame->texture = icon;
    frame->type = ui::ImageType::Sliced;
    frame->border = {16, 16, 16, 16};
    auto* picture = Widget(panel, "Picture", {200, 200}, {300, -650})->AddComponent<ui::RawImage>();
    picture->texture = icon;
    picture->uvRect = {0.25f, 0.25f, 0.5f, 0.5f};

    UiBatch batch;
    for (int i = 0; i < 5; ++i) // the first frames start components, lay out and fill the buffers
    {
        Frame(batch);
    }
    ASSERT_GT(batch.elements, 150);
    const std::size_t vertices = batch.vertices.size();

    const long before = testing_support::AllocationCount();
    for (int i = 0; i < 60; ++i)
    {
        Frame(batch);
    }
    EXPECT_EQ(testing_support::AllocationCount() - before, 0) << "allocations in 60 frames of a static screen";
    EXPECT_EQ(batch.vertices.size(), vertices);

    // Changing a label lays that label out again (and may allocate); the screen then settles.
    title->GetComponent<ui::Text>()->text = "Another title";
    Frame(batch);
    Frame(batch);
    const long settled = testing_support::AllocationCount();
    Frame(batch);
    EXPECT_EQ(testing_support::AllocationCount() - settled, 0);
}

TEST(CountingAllocator, CountsEachAllocation)
{
    const long before = testing_support::AllocationCount();
    auto* kept = new std::vector<int>(8); // the vector and its elements
    EXPECT_EQ(testing_support::AllocationCount() - before, 2);
    delete kept;
}
