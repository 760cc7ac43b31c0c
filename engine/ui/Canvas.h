// The root of an interface drawn over the 3D scene in screen space. Widgets below it are laid
// out in canvas units: the reference resolution (1080×1920) scaled to the picture, matching
// width and height by `matchWidthOrHeight`. An overlay canvas draws over every camera's picture
// on the screen; a camera canvas draws into its camera's picture (the screen or a render
// texture, such as a screenshot) right after that camera. Canvases draw in increasing
// sortingOrder; the renderer's interface pass walks them. Never draws by itself.
//
// A full-screen fading panel (a loading screen):
//   auto* root = GameObject::Create("UI_LoadingCanvas");
//   root->AddComponent<ui::Canvas>()->sortingOrder = 100;
//   auto* group = root->AddComponent<ui::CanvasGroup>();     // tween group->SetAlpha(0..1)
//   auto* panel = GameObject::Create("Panel", &root->GetTransform());
//   panel->AddComponent<ui::RectTransform>()->StretchToParent();
//   panel->AddComponent<ui::Image>()->color = Color(0.1f, 0.1f, 0.2f, 1);
// A progress bar (the splash screen's):
//   bar: RectTransform {anchors (0.5, 0.2), sizeDelta (800, 40)}, Image {cornerRadius 20, dark},
//        ui::Slider (SetValue(progress))
//   fill, a child of bar: RectTransform (StretchToParent), Image {cornerRadius 20, bright};
//   slider->fillRect = fill's RectTransform — the interface pass sets the fill's anchorMax.x to
//   the slider's normalised value each frame. (An Image of type Filled with fillAmount also works.)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class Camera;
}

namespace engine::ui
{

/// Where a canvas draws.
enum class CanvasRenderMode
{
    ScreenSpaceOverlay, ///< over everything on the screen
    ScreenSpaceCamera   ///< into worldCamera's picture, after the camera's scene
};

class Canvas : public Component
{
public:
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// The camera of a ScreenSpaceCamera canvas; without one the canvas draws as an overlay.
    Ref<Camera> worldCamera;
    /// How far in front of worldCamera the canvas stands, world units (for placing world
    /// objects at the interface's depth; the interface itself draws over the camera's scene).
    float planeDistance = 100.0f;

    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f; ///< 0 matches width, 1 height, between: a blend (log scale)
    int sortingOrder = 0;            ///< larger draws later (on top)

    /// True when the canvas draws over the screen (overlay, or camera mode without a camera).
    bool IsOverlay() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay || !worldCamera; }
    /// Screen pixels per canvas unit at the current screen size.
    float ScaleFactor() const;
    /// The canvas rectangle in canvas units (origin bottom-left).
    Vector2 Size() const;
    /// Pixels per canvas unit, and the canvas size, for a picture of `pixels` (a camera's target).
    float ScaleFactorFor(Vector2 pixels) const;
    Vector2 SizeFor(Vector2 pixels) const;
    /// Screen pixels (bottom-left origin) to canvas units.
    Vector2 ScreenToCanvas(const Vector2& screen) const { return screen / ScaleFactor(); }

    void OnEnable() override;
    void OnDisable() override;
    /// Every enabled canvas on an active object, sorted by sortingOrder (stable), into `out`
    /// (cleared first; its capacity is reused, so a caller that keeps it allocates nothing from
    /// frame to frame).
    static void AllSorted(std::vector<Canvas*>& out);
};

} // namespace engine::ui
