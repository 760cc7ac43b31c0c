// The game's own platform catalogue: which run platforms the generator draws on which levels,
// with their chances and limits, and the plain straight platform it falls back to. Plain data.
#pragma once

#include "game/content/PlatformCatalogueData.h"

namespace DefaultPlatformCatalogue
{
/// Levels 1-3: straight and curved platforms with the odd gate platform; from level 4 pickup rows
/// join, gates come more often (at most 3 in a run, never two within 2) and none before the 3rd.
PlatformCollectionData Collection();
/// A straight platform, for every refused pick.
PlatformData Fallback();
} // namespace DefaultPlatformCatalogue
