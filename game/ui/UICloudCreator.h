// Spawns drifting background clouds under its own object: one every minInterval..maxInterval
// seconds of real time, each "UI_Cloud" from the pool with a random size (rounded to tens), height,
// lifetime, drift and an alpha that grows with the size. It never moves a cloud itself.
#pragma once

#include "engine/core/GameObject.h"

class UICloudCreator : public engine::Component
{
public:
    /// Ranges of the spawn interval (s), drift (canvas units), lifetime (s) and size (canvas units).
    float minInterval = 6.0f;
    float maxInterval = 10.0f;
    float minMoveX = 550.0f;
    float maxMoveX = 700.0f;
    float minLifetime = 35.0f;
    float maxLifetime = 40.0f;
    int minSize = 20;
    int maxSize = 70;
    /// Real time of the last cloud and of the next one (state).
    double lastCloudTime = 0.0;
    double nextCloudTime = 0.0;

    /// `size` rounded to a multiple of 10: a remainder above 5 rounds up, 5 or less down.
    static int RoundCloudSize(int size);
    /// The cloud's alpha: the line through (20, 0.4) and (60, 1) at `size`, not clamped.
    static float CloudAlpha(int size);
    /// Takes one cloud from the pool and starts it; returns it (null if the pool has none).
    engine::GameObject* GenerateCloud();

    void Start() override;
    void Update() override;
};
