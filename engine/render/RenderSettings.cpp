/*
 * Keeps one process-wide settings object; Reset assigns to it in place, so references from Get
 * stay valid.
 */
#include "engine/render/RenderSettings.h"

namespace engine::RenderSettings
{

namespace
{
RenderSettingsData g_settings;
}

RenderSettingsData& Get() { return g_settings; }
void Reset() { g_settings = RenderSettingsData{}; }

} // namespace engine::RenderSettings
