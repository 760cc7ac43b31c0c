#include "game/ui/UIScreenshot.h"

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/progress/GameDataManager.h"

void UIScreenshot::Inititalize(engine::Camera* renderCam)
{
    renderCamera = renderCam;
    if (scoreText)
    {
        scoreText->text = std::to_string(GameDataManager::Instance()->GetHighscore());
    }
}
