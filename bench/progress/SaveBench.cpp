// The whole GameDataManager::Save() of a full save (every record present: seven statistics, a
// 20-level repeat order, 20 badges, 10 characters): encoding plus the atomic write, on the disk's
// temporary folder (real syncs) and on tmpfs (syncs cost nothing), beside the encoding alone.
#include "engine/core/GameObject.h"
#include "game/app/GameRuntime.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/records/SaveDataCodec.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace
{
// Builds the save and fills the catalogue in the same pass, so that each item id in the save is
// also known to the catalogue. The catalogue is appended to, not cleared, so pass an empty one.
SaveData FullSave(ItemCatalogue& catalogue)
{
    SaveData s;
    // The parentheses matter: they make twenty entries of 3, where braces would make two entries,
    // 20 and 3.
    s.playerData = std::make_shared<PlayerData>(PlayerData{37, 5, std::vector<int32_t>(20, 3)});
    s.upgradesData = std::make_shared<GameUpgradesData>();
    s.pickupWordsData = std::make_shared<PickupWordsData>();
    s.GameStats = std::make_shared<GameStatMap>();
    for (const char* id : {"STAT_HIGHSCORE", "STAT_PLAY_COUNT", "STAT_PLAY_TIME", "STAT_WORDS_COLLECTED",
                           "STAT_PLAYER_LEVEL", "STAT_PERFECT_SLIDER_STOPS", "STAT_LAST_PERFECT"})
    {
        s.GameStats->Set(id, std::make_shared<GameStat>(id, "Description", 480, "", true));
    }
    s.gameItemsNewStatusMap = std::make_shared<ItemStatusMap>();
    s.playerCharacterData = std::make_shared<PlayerCharacterData>();
    s.playerCharacterData->CurrSelected = "char_0";
    s.playerCharacterData->InfoDict = std::make_shared<StringMap<std::shared_ptr<PlayerCharacterDataInfo>>>();
    for (int i = 0; i < 20; ++i)
    {
        // The number runs on across both kinds: char_0 to char_9, then glove_10 to glove_19.
        std::string id = (i < 10 ? "char_" : "glove_") + std::to_string(i);
        catalogue.itemIDs.push_back(id);
        s.gameItemsNewStatusMap->Set(id, NewItemStatus::New);
        if (i < 10)
        {
            catalogue.characters.push_back({id, i * 100, 1});
            s.playerCharacterData->InfoDict->Set(
                id, std::make_shared<PlayerCharacterDataInfo>(PlayerCharacterDataInfo{i < 3, 2}));
        }
    }
    return s;
}

// Setup stays outside the timed loop, so an iteration is one Save() that writes the same data
// again.
void SaveInto(benchmark::State& state, const std::string& base)
{
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string that ends
    // in them.
    std::string pattern = base + "/swarmline-bench-XXXXXX";
    std::string dir = ::mkdtemp(pattern.data());
    {
        GameRuntime runtime(RuntimeOptions{.dataDir = dir});
        GameDataManager* data = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        ItemCatalogue catalogue;
        SaveData full = FullSave(catalogue);
        // Has to follow FullSave, which is what fills the catalogue.
        data->SetItemCatalogue(catalogue);
        data->Init({});
        data->InitCharactersData();
        // Comes after both Init calls, so that the full save replaces the data they set up.
        data->OverWriteSaveData(full);
        for (auto _ : state)
        {
            data->Save();
        }
        // The name is joined on without a separator, so SaveFileName must bring its own.
        state.counters["bytes"] = double(std::filesystem::file_size(dir + GameDataManager::SaveFileName));
    }
    // The block above has ended, so the runtime is destroyed before its folder is deleted.
    std::filesystem::remove_all(dir);
}

void BM_SaveOnDisk(benchmark::State& state) { SaveInto(state, std::filesystem::temp_directory_path().string()); }
void BM_SaveOnTmpfs(benchmark::State& state) { SaveInto(state, "/dev/shm"); }

// Encodes the same FullSave data without a runtime or folder, so the gap to the two figures above
// is what Save() costs beyond encoding.
void BM_EncodeOnly(benchmark::State& state)
{
    ItemCatalogue catalogue;
    SaveData full = FullSave(catalogue);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(SaveDataCodec::Write(full));
    }
}
} // namespace

BENCHMARK(BM_SaveOnDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveOnTmpfs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);
