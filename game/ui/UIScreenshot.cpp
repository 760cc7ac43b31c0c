#include "game/ui/UIScreenshot.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/progress/GameDataManager.h"

void UIScreenshot::Inititalize(engine::Camera* renderCam)
{
    renderCamera = renderCam;
    if (canvas)
    {
        // The caption is drawn into the camera's picture, laid out for its size.
        canvas->renderMode = engine::ui::CanvasRenderMode::ScreenSpaceCamera;
        canvas->worldCamera = renderCam;
    }
    if (scoreText)
    {
        scoreText->text = std::to_string(GameDataManager::Instance()->GetHighscore());
    }
}
