// The shipped skin catalogue for the debug menu and the skin screens' pictures: at start-up the
// runtime hands over the data folder, whose "Characters.xml" and "Gloves.xml" become the text
// assets "Data/Characters" and "Data/Gloves"; Load() reads them into the catalogue manager and
// builds the save data's records of them. The game's own flow never calls Load(): its catalogue
// stays empty.
#pragma once

#include "engine/io/Result.h"

#include <string>

namespace SkinCatalogue
{
/// Resource paths of the two text assets.
inline constexpr const char* kCharactersPath = "Data/Characters";
inline constexpr const char* kGlovesPath = "Data/Gloves";

/// Reads "Characters.xml" and "Gloves.xml" of `dataFolder` and adds them as the text assets above;
/// a file that cannot be read logs one warning naming it and adds nothing.
void Install(const std::string& dataFolder);

/// Fills the running catalogue from the text assets (once: a filled catalogue is left as it is),
/// then gives the save data its item states and character record (the first character unlocked
/// and chosen, free ones unlocked). An error names the asset and the fault; items read before a
/// bad one stay.
engine::Status Load();
} // namespace SkinCatalogue
