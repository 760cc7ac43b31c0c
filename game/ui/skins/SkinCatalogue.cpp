/*
 * Turns two XML files into text assets and, on a separate call, the assets into catalogue items
 * and save records. The resource paths are the only link between the two steps: Install stores
 * each text under its path and Load looks it up there, so Install has to run first.
 */
#include "game/ui/skins/SkinCatalogue.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/GameDataManager.h"

using namespace engine;
using TextAsset = CharacterDataManager::TextAsset;

namespace SkinCatalogue
{
void Install(const std::string& dataFolder)
{
    const std::pair<const char*, const char*> files[] = {{"Characters.xml", kCharactersPath},
                                                         {"Gloves.xml", kGlovesPath}};
    for (const auto& [file, path] : files)
    {
        auto asset = CharacterDataManager::ReadTextAsset(dataFolder + "/" + file);
        if (!asset)
        {
            Log::Warning("Skin catalogue: " + asset.ErrorMessage());
            continue;
        }
        Resources::Add<TextAsset>(path, std::const_pointer_cast<TextAsset>(asset.Value()));
    }
}

Status Load()
{
    if (!CharacterDataManager::isCreated() || !GameDataManager::isCreated())
    {
        return Error{"the skin catalogue needs its manager and the save data, and one of them is missing"};
    }
    CharacterDataManager* catalogue = CharacterDataManager::Instance();
    // One filled list counts as loaded: after a run that read only the gloves, a second call
    // returns success without trying the characters again.
    if (catalogue->GetTotalCharactersCount() > 0 || catalogue->GetTotalGlovesCount() > 0)
    {
        return {}; // loaded before in this run
    }
    catalogue->CharactersXML = Resources::Load<TextAsset>(kCharactersPath);
    catalogue->GlovesXML = Resources::Load<TextAsset>(kGlovesPath);
    // Both texts are read before either result is checked, so a bad character file does not keep
    // the gloves out; if both fail, only the characters' error is returned.
    const Status characters = CharacterCatalogueSeam::LoadCharacters(*catalogue);
    const Status gloves = CharacterCatalogueSeam::LoadGloves(*catalogue);
    // The save data had no records of an empty catalogue: make them for the items now known.
    GameDataManager* data = GameDataManager::Instance();
    data->InitGameItemsStatusMap();
    // With no characters there is no first one to unlock and choose.
    if (catalogue->GetTotalCharactersCount() > 0)
    {
        data->InitCharactersData();
    }
    data->Save();
    if (!characters)
    {
        return characters;
    }
    return gloves;
}
} // namespace SkinCatalogue
