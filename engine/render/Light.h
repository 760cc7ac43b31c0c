// The directional light of a scene (the sun): colour, intensity and the direction its object
// faces (Transform::Forward). The renderer uses the first enabled one; with none it lights from
// a default sun. Ambient light lives in RenderSettings. Never touches a graphics API.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

class Light : public Component
{
public:
    ~Light() override;
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    /// The first enabled light on an active object, or null.
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
