// The floating text of the world ("+5" over a taken pickup): shown white and opaque, it rises and
// fades out over 2 s and then returns itself to the pool ("3DText" of group Misc).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine
{
class TextLabel;
} // namespace engine

class Text3D : public engine::Component
{
public:
    static constexpr float kRiseSeconds = 1.5f;
    static constexpr float kFadeSeconds = 2.0f;

    engine::Ref<engine::TextLabel> textMesh;

    /// Shows `msg` at `fontSize`, rising `yDelta` (and drifting `xDelta` sideways when not 0).
    void Init(const std::string& msg, float fontSize, float yDelta, float xDelta);
};
