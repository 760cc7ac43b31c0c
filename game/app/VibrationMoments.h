// The game moments the vibration manager follows, connected for it by the runtime: the settings
// screen's vibration switch, the session's game start and the upgrades bought in the crowd play.
// The manager sits below those libraries, so it gets these connections through its hook.
#pragma once

/// Fills VibrationManager::followMoments for the current engine run.
void FollowVibrationMoments();
