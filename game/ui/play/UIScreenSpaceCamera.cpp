/*
 * Looks the canvas up once in Awake and picks its camera in Bind, which runs on every enabling and
 * again at Start.
 */
#include "game/ui/play/UIScreenSpaceCamera.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

using namespace engine;

void UIScreenSpaceCamera::Awake()
{
    canvas = GetGameObject().GetComponent<ui::Canvas>();
    if (canvas)
    {
        canvas->planeDistance = kPlaneDistance;
    }
}

void UIScreenSpaceCamera::Bind()
{
    if (!canvas)
    {
        return;
    }
    const std::vector<Camera*>& cameras = Camera::AllCameras();
    // Two cameras still give the main camera; from three on, the tag decides and the first match
    // wins.
    if (static_cast<int>(cameras.size()) < kSecondaryFromCameraCount)
    {
        canvas->worldCamera = Camera::main();
        return;
    }
    for (Camera* camera : cameras)
    {
        if (camera->GetGameObject().GetTag() == "SecondaryCam")
        {
            canvas->worldCamera = camera;
            return;
        }
    }
}
