/*
 * Keeps the enabled lights in one list, in the order they were enabled, and takes the front one as
 * the main light; disabling or destroying removes it.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine
{

namespace
{
std::vector<Light*>& Lights()
{
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

Light::~Light() { std::erase(Lights(), this); }
void Light::OnEnable()
{
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end())
    {
        Lights().push_back(this);
    }
}
void Light::OnDisable() { std::erase(Lights(), this); }
Light* Light::Main() { return Lights().empty() ? nullptr : Lights().front(); }

} // namespace engine
