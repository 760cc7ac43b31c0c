// A skip button bound to a rewarded video: when one is available it plays it; the video's result
// changes nothing (the level is not skipped).
#pragma once

#include "engine/core/GameObject.h"

class UISkipLevelBtn : public engine::Component
{
public:
    /// The button: plays a rewarded video if one is available.
    void SkipLevel();
};
