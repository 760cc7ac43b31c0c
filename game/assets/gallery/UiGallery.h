// The interface gallery (`swarmline --ui-gallery`): once the main level has loaded, it shows the
// interface at work — a confirm pop-up, an info pop-up, notifications queued at the top and in the
// middle, the generic loading display, the ball shop filled from the shipped catalogue, then the
// score and retry screens over the main menu — on a
// timeline, so a person (or a screenshot taken at a chosen frame) can look at each piece. A
// developer tool; the game never starts it.
#pragma once

#include <string>

/// Arms the gallery: it starts when "MainLevel" has loaded. Call after the runtime is created;
/// `assetsFolder` holds the shipped data (the ball shop's catalogue).
void StartUiGallery(std::string assetsFolder);
