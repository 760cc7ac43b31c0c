// The start-up scene: the splash screen with its progress bar, and SingletonsParent with one child
// object per manager, in the order of initialisation. GameDataManager comes before GameStatistics
// (statistics read the loaded save) and GameManager before LevelManager (scene-loaded handlers run
// in this order, and the level manager's reads what the game manager's sets).
#pragma once

namespace engine
{
class Scene;
}

/// Builds the objects of the "SplashScreen" scene.
void BuildSplashScreenScene(engine::Scene& scene);
