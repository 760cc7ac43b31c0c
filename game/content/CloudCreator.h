// Keeps a few clouds drifting across the main level's sky: some at once when the level starts,
// then one every 6 to 13 seconds while at most maxClouds are alive; each is a pooled "Cloud_1" or
// "Cloud_2" of random size that grows in over a second.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

class CloudCreator : public engine::Component
{
public:
    float minInterval = 6.0f;
    float maxInterval = 13.0f;
    float minMoveX = 30.0f;
    float maxMoveX = 50.0f;
    float minScale = 0.15f;
    float maxScale = 0.45f;
    std::int32_t initClouds = 1;
    std::int32_t maxClouds = 3;
    float delay = 0.25f;

    void OnEnable() override;
    void Update() override;
    /// Makes one cloud; `scaleFade` grows it in over a second.
    void MakeCloud(bool scaleFade);
    /// A cloud reached its target.
    void CloudDone() { --cloudCount; }
    int CloudCount() const { return cloudCount; }

private:
    double lastCloudTime = 0.0;
    double nextCloudTime = 0.0;
    int cloudCount = 0;
};
