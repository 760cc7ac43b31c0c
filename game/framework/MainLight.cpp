#include "game/framework/MainLight.h"

#include "engine/core/Transform.h"

void MainLight::Awake()
{
    // The light is the first component after the transform on this object, if any.
    const auto& components = GetGameObject().GetAllComponents();
    for (const auto& c : components)
    {
        if (c.get() != static_cast<engine::Component*>(&GetTransform()) && c.get() != this)
        {
            _light = c.get();
            break;
        }
    }
}
