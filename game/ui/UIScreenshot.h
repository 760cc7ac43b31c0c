// The caption of a shared screenshot: the camera it is rendered with and the best score of the
// session. It only fills the caption; taking the picture is the caller's.
#pragma once

#include "engine/core/GameObject.h"

namespace engine
{
class Camera;
namespace ui
{
class Canvas;
class Text;
} // namespace ui
} // namespace engine

class UIScreenshot : public engine::Component
{
public:
    /// The caption's canvas and its score label.
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Text> scoreText;
    /// The camera the canvas is bound to for the picture (state).
    engine::Ref<engine::Camera> renderCamera;

    /// Binds the caption's canvas to `renderCam` (it is then drawn into that camera's picture)
    /// and shows the best score kept in memory.
    void Inititalize(engine::Camera* renderCam);
};
