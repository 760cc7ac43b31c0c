// Owns the player's progress records in memory and the save file "/MainData.QAV": loads and merges
// it at start-up, rewrites it whole (atomically) at every save, and keeps an unreadable or partly
// read file aside instead of deleting it. Other code changes the live records and asks for a save.
// It never reads a balance (the currency file is the virtual storage's) and never throws.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/progress/ItemCatalogue.h"
#include "game/progress/records/SaveData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Raised after progress changed as a whole.
using GameDataManagerEvent = engine::Event<>;

/// The progress records and their save file.
class GameDataManager : public QAV_Singleton<GameDataManager>, public IInitCallBack
{
public:
    /// The save file's name, appended to the persistent-data folder.
    static constexpr const char* SaveFileName = "/MainData.QAV";

    /// Raised after every completed save (not after a failed write).
    static inline engine::Event<> gameSaved;
    /// Raised after OverWriteSaveData replaced the progress.
    static inline GameDataManagerEvent gameSaveUpdated;

    /// Setting: delete the file before loading (off in play).
    bool deleteFile = false;
    /// Setting: when > 0, forces Level to this value whenever the player record is fetched.
    int32_t testLevel = 0;

    GameDataManager();

    /// InitDataManager, then reports completion (unregister, then `callBack`).
    void Init(std::function<void()> callBack) override;
    /// Fresh default records, then Load() when the file exists, else Recover() or Save().
    void InitDataManager();
    /// Reads and merges the file. One that reads only in part, or not as a save at all, is kept as
    /// NAME.corrupt before the first rewrite replaces it; one that cannot be read is moved aside.
    void Load();
    /// With the file missing: merges the newest kept copy or leftover temporary file that reads as
    /// a save, logs one line and saves; false when there is none.
    bool Recover();
    /// Writes the live records; a failed write logs one error and keeps the previous file.
    void Save();
    /// Saves once after `seconds` of game time, unless a delayed save is pending or one is running.
    void AutoSaveIn(float seconds);
    /// Merges `saveData` as a loaded file is merged, saves, then raises gameSaveUpdated.
    void OverWriteSaveData(const SaveData& saveData);
    /// Does nothing.
    void ResetData() {}

    /// The live player record; with testLevel > 0 its Level is set to testLevel first.
    std::shared_ptr<PlayerData> GetPlayerData();
    /// Replaces the player record and saves; null is ignored.
    void SetPlayerData(std::shared_ptr<PlayerData> pd);
    /// Level of the player record (without the testLevel override).
    int32_t GetCurrLevel() const { return _playerData->Level; }
    /// The live upgrade record.
    std::shared_ptr<GameUpgradesData> GetGameUpgradesData() const { return _upgradesData; }
    /// Replaces the upgrade record (null is ignored); does not save.
    void SetGameUpgradesData(std::shared_ptr<GameUpgradesData> gud);
    /// The live word record.
    std::shared_ptr<PickupWordsData> GetPickupWordsData() const { return _pickupWordsData; }
    /// Replaces the word record and saves; null is ignored.
    void SetPickUpWordsData(std::shared_ptr<PickupWordsData> pwd);
    /// The live character record (null until the catalogue creates it).
    std::shared_ptr<PlayerCharacterData> GetPlayerCharacterData() const { return _playerCharacterData; }
    /// Replaces the character record and saves.
    void SetPlayerCharacterData(std::shared_ptr<PlayerCharacterData> pcd);
    /// The record of character `cid`, or null when absent.
    std::shared_ptr<PlayerCharacterDataInfo> GetPlayerCharacterDataInfo(const std::string& cid) const;
    /// Replaces the record of `cid` and saves, only when `cid` is present.
    void SetPlaterCharacterDataInfo(const std::string& cid, std::shared_ptr<PlayerCharacterDataInfo> pcdi);
    /// Unlocks `cid` and saves, only when `cid` is present.
    void SetCharacterUnlocked(const std::string& cid);
    /// The selected character's id ("" when none).
    std::string GetCurrentSelectedCharacter() const;
    /// Selects `cid` (when present), saves, then marks it Checked.
    void SetCurrentSelectedCharacter(const std::string& cid);
    /// The badge state of `id`; Locked when absent.
    NewItemStatus GetGameItemStatus(const std::string& id) const;
    /// Sets the state of `id` only when present; saves in every case.
    void SetGameItemStatus(const std::string& id, NewItemStatus status);
    /// Marks every catalogue item whose state is New as Checked.
    void SetAllUnlockedItemsToChecked();
    /// A new map with the same statistics (shared records), or null when there is none.
    std::shared_ptr<GameStatMap> GetGameStats() const;
    /// A new list of the statistics; nothing (and "Stats null?") when there is no map.
    std::optional<std::vector<std::shared_ptr<GameStat>>> GetGameStatsList() const;
    /// Replaces the statistics map (the same object); does not save.
    void SaveStats(std::shared_ptr<GameStatMap> stats) { gameStats = std::move(stats); }
    /// Keeps `hs` and saves only when it beats the best since start-up.
    void SetHighscore(int32_t hs);
    /// Keeps `hs` and saves.
    void SetHighScoreForced(int32_t hs);
    /// The best session score since start-up (not stored in the file).
    int32_t GetHighscore() const { return highscore; }

    /// Hands the catalogue over (its item ids and characters); empty until then.
    void SetItemCatalogue(ItemCatalogue catalogue) { m_catalogue = std::move(catalogue); }
    /// The catalogue as handed over.
    const ItemCatalogue& GetItemCatalogue() const { return m_catalogue; }
    /// Builds the character record from the catalogue (first character selected and unlocked).
    /// Belongs to the catalogue; nothing calls it at start-up.
    void InitCharactersData();
    /// Resets the status map to every catalogue item id as Locked. Belongs to the catalogue.
    void InitGameItemsStatusMap();

    /// True while a delayed save is pending.
    bool IsBusyWaitingForAutoSave() const { return isBusyWaitingForAutoSave; }
    /// The live status map.
    const ItemStatusMap& GetGameItemsNewStatusMap() const { return *_gameItemsNewStatusMap; }
    /// The save file's full path.
    static std::string SaveFilePath();

private:
    /// Takes over every record of `loaded` that fits; returns one line per record left out.
    std::vector<std::string> Merge(const SaveData& loaded);
    engine::Routine AutoSave(float afterSeconds);

    int32_t highscore = 0;
    std::shared_ptr<PlayerData> _playerData;
    std::shared_ptr<GameUpgradesData> _upgradesData;
    std::shared_ptr<GameStatMap> gameStats;
    std::shared_ptr<PlayerCharacterData> _playerCharacterData;
    std::shared_ptr<PickupWordsData> _pickupWordsData;
    std::shared_ptr<ItemStatusMap> _gameItemsNewStatusMap;
    bool isBusyWaitingForAutoSave = false;
    bool isBusySaving = false;
    engine::RoutineHandle autoSaveCoroutine;

    ItemCatalogue m_catalogue;
    /// The loaded file's bytes while they hold records the live ones lack; copied aside first.
    std::optional<std::vector<uint8_t>> m_unkeptFile;
};
