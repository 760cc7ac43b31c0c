/*
 * Owns the run's games service in one slot, filled by Install or, while empty, by Current on
 * demand.
 */
#include "engine/services/GamesService.h"

#include "engine/core/Application.h"
#include "engine/core/RunStatic.h"
#include "engine/services/LocalGamesService.h"

namespace engine
{

namespace
{
RunStatic<std::unique_ptr<GamesService>> s_current;
}

GamesService& GamesService::Current()
{
    std::unique_ptr<GamesService>& current = *s_current;
    if (!current)
    {
        current = std::make_unique<LocalGamesService>(Application::PersistentDataPath());
    }
    return *current;
}

// The previous service is destroyed here, so references taken earlier from Current() end with it.
void GamesService::Install(std::unique_ptr<GamesService> service) { *s_current = std::move(service); }

} // namespace engine
