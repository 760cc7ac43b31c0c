/*
 * Holds the player's progress as live records in memory and keeps one save file in step with them.
 * Start-up reads the save file, or recovers from a leftover file, or writes defaults. What is read
 * passes through Merge, which filters character and badge entries against the item catalogue, so
 * the catalogue has to be there first for them to be taken over. Apart from SetGameUpgradesData,
 * the setters here change a live record and call Save; AutoSaveIn delays that write. When a read
 * loses something, the old bytes wait in m_unkeptFile until Save passes them on.
 */
#include "game/progress/GameDataManager.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "game/framework/InitProtocol.h"
#include "game/progress/ProgressFile.h"
#include "game/progress/records/SaveDataCodec.h"

namespace Log = engine::Log;

namespace
{
constexpr const char* kWhat = "Save file";
}

// The records that getters and Merge read without a null test exist from construction on.
// Character records are not made here, which is why their users test for null.
GameDataManager::GameDataManager()
    : _playerData(std::make_shared<PlayerData>()), _upgradesData(std::make_shared<GameUpgradesData>()),
      gameStats(std::make_shared<GameStatMap>()), _pickupWordsData(std::make_shared<PickupWordsData>()),
      _gameItemsNewStatusMap(std::make_shared<ItemStatusMap>())
{
}

std::string GameDataManager::SaveFilePath() { return ProgressFile::PathOf(SaveFileName); }

void GameDataManager::Init(std::function<void()> callBack)
{
    InitDataManager();
    CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
}

void GameDataManager::InitDataManager()
{
    // Badge states, character records and the catalogue are left alone; Merge needs the catalogue
    // to decide which saved entries to take.
    highscore = 0;
    _playerData = std::make_shared<PlayerData>();
    _upgradesData = std::make_shared<GameUpgradesData>();
    gameStats = std::make_shared<GameStatMap>();
    _pickupWordsData = std::make_shared<PickupWordsData>();
    m_unkeptFile.reset();
    ProgressFile::MoveAsideIfNotAFile(SaveFilePath(), kWhat);
    // Leftover files are looked at only when the save file is missing, and defaults are written
    // only when no leftover could be read either.
    if (engine::FileSystem::Exists(SaveFilePath()))
    {
        Load();
    }
    else if (!Recover())
    {
        Save();
    }
}

bool GameDataManager::Recover()
{
    const std::string path = SaveFilePath();
    // The first candidate that can be decoded wins, even if some of its records are lost;
    // unreadable ones are passed over.
    for (const std::string& candidate : ProgressFile::Leftovers(path))
    {
        engine::Result<std::vector<uint8_t>> bytes = engine::AtomicFile::Read(candidate);
        engine::Result<PartialRead<SaveData>> read =
            bytes ? SaveDataCodec::ReadPartial(bytes.Value()) : engine::Error{bytes.ErrorMessage()};
        if (!read)
        {
            continue;
        }
        // Adds what the decoder dropped to what Merge refused: 2 and 1 are reported as 3. The live
        // records are already changed by the time the message is written.
        size_t dropped = read.Value().dropped.size() + Merge(read.Value().data).size();
        const bool isCopy = candidate.find(".corrupt") != std::string::npos;
        Log::Warning("Save file " + path + " was missing; recovered the progress from " + candidate +
                     (dropped == 0 ? std::string()
                                   : " (" + std::to_string(dropped) + " records could not be taken over" +
                                         (isCopy ? "; that file is kept)" : "; a copy is kept)")));
        if (dropped > 0 && !isCopy)
        {
            m_unkeptFile = bytes.Take(); // a writer's leftover goes with the next write: keep a copy first
        }
        Save();
        return true;
    }
    return false;
}

void GameDataManager::Load()
{
    const std::string path = SaveFilePath();
    if (deleteFile)
    {
        engine::FileSystem::Delete(path);
    }
    if (!engine::FileSystem::Exists(path))
    {
        Log::Warning("******* SAVE FILE NOT FOUND, SAVING A NEW FILE***********");
        Save();
        return;
    }
    engine::Result<std::vector<uint8_t>> bytes = engine::AtomicFile::Read(path);
    engine::Result<PartialRead<SaveData>> read =
        bytes ? SaveDataCodec::ReadPartial(bytes.Value()) : engine::Error{bytes.ErrorMessage()};
    // Tested before the decode result, which carries the same error when the file could not be
    // read. Only in this case are there no bytes to keep a copy of.
    if (!bytes)
    {
        Log::Error("Error loading save file! Overwriting new one..." + bytes.ErrorMessage());
        ProgressFile::KeepAside(path, kWhat); // unreadable: moved aside, as no copy can be made
        Save();                               // the live records: defaults
        return;
    }
    if (!read)
    {
        Log::Error("Error loading save file! Overwriting new one..." + read.ErrorMessage());
        m_unkeptFile = bytes.Take(); // kept as a copy before the new file replaces it
        Save();                      // the live records: defaults
        return;
    }
    std::vector<std::string> dropped = std::move(read.Value().dropped);
    std::vector<std::string> unmerged = Merge(read.Value().data);
    dropped.insert(dropped.end(), unmerged.begin(), unmerged.end());
    if (dropped.empty())
    {
        return;
    }
    for (const std::string& line : dropped)
    {
        Log::Warning("Save file " + path + ": kept everything else, dropped " + line);
    }
    m_unkeptFile = bytes.Take(); // the rewrite would lose what was dropped: a copy is kept first
    Save();                      // what was taken over, not defaults
}

// Takes over the loaded records and returns one line for each loss it reports. A record missing
// from the loaded data leaves the live one in place, game stats excepted. Records taken over whole
// are shared by pointer, so the loaded data and the live state then refer to the same objects.
std::vector<std::string> GameDataManager::Merge(const SaveData& loaded)
{
    std::vector<std::string> dropped;
    if (loaded.playerData)
    {
        _playerData = loaded.playerData;
    }
    if (loaded.upgradesData)
    {
        _upgradesData = loaded.upgradesData;
    }
    if (loaded.pickupWordsData)
    {
        _pickupWordsData = loaded.pickupWordsData;
    }
    if (loaded.gameItemsNewStatusMap)
    {
        // Walking the catalogue filters the saved states: an id that is not in it is skipped
        // without a report, and an id without a saved state keeps its present one.
        for (const std::string& id : m_catalogue.itemIDs)
        {
            if (const NewItemStatus* status = loaded.gameItemsNewStatusMap->Find(id))
            {
                _gameItemsNewStatusMap->Set(id, *status);
            }
        }
    }
    if (loaded.playerCharacterData)
    {
        const PlayerCharacterData& in = *loaded.playerCharacterData;
        // Without characters there is nothing to check the saved records against. Reporting them
        // as dropped makes Load keep the old bytes for a copy before it writes a new file.
        if (m_catalogue.characters.empty())
        {
            dropped.push_back("SaveData.playerCharacterData: the character catalogue is empty, so no character "
                              "record can be taken over");
        }
        else
        {
            if (!_playerCharacterData)
            {
                _playerCharacterData = std::make_shared<PlayerCharacterData>();
            }
            if (!_playerCharacterData->InfoDict)
            {
                _playerCharacterData->InfoDict =
                    std::make_shared<StringMap<std::shared_ptr<PlayerCharacterDataInfo>>>();
            }
            // With c1 and c2 in the catalogue, a saved selection of c2 stays, while c9 or no
            // selection at all becomes c1.
            _playerCharacterData->CurrSelected = in.CurrSelected && m_catalogue.HasCharacter(*in.CurrSelected)
                                                     ? *in.CurrSelected
                                                     : m_catalogue.characters.front().id;
            if (in.InfoDict)
            {
                for (const ItemCatalogue::Character& c : m_catalogue.characters)
                {
                    const std::shared_ptr<PlayerCharacterDataInfo>* info = in.InfoDict->Find(c.id);
                    if (info && *info)
                    {
                        _playerCharacterData->InfoDict->Set(c.id, *info);
                    }
                }
            }
        }
    }
    // Game stats are replaced rather than kept: missing or empty loaded stats give a new empty
    // map, so the pointer is not null after a merge.
    gameStats = loaded.GameStats && !loaded.GameStats->Empty() ? loaded.GameStats : std::make_shared<GameStatMap>();
    return dropped;
}

void GameDataManager::Save()
{
    // This write covers what a waiting auto-save would have stored, so that one is cancelled.
    if (isBusyWaitingForAutoSave && autoSaveCoroutine.IsValid())
    {
        StopRoutine(autoSaveCoroutine);
    }
    autoSaveCoroutine = {};
    isBusyWaitingForAutoSave = false;
    isBusySaving = true;
    const std::string path = SaveFilePath();
    // A missing file is simply written again from the live records: the progress in memory is the
    // player's, whether the file vanished, was kept aside or an earlier write failed.
    SaveData save{gameStats,   _pickupWordsData, _gameItemsNewStatusMap, _playerCharacterData,
                  _playerData, _upgradesData};
    engine::Result<std::vector<uint8_t>> bytes = SaveDataCodec::Write(save);
    bool written = false;
    if (!bytes)
    {
        Log::Error(std::string(kWhat) + " not saved; the previous file is kept: " + bytes.ErrorMessage());
    }
    else
    {
        written = ProgressFile::Store(path, bytes.Value(), kWhat, &m_unkeptFile);
    }
    isBusySaving = false;
    if (written)
    {
        gameSaved.Raise();
    }
}

void GameDataManager::AutoSaveIn(float seconds)
{
    // Requests do not add up: a call for 2 seconds made while a 10-second wait is pending is
    // ignored, and the first delay stands. A direct Save ends the wait early.
    if (isBusyWaitingForAutoSave || isBusySaving)
    {
        return;
    }
    isBusyWaitingForAutoSave = true;
    autoSaveCoroutine = StartRoutine(AutoSave(seconds));
    if (!autoSaveCoroutine.IsRunning())
    {
        isBusyWaitingForAutoSave = false; // refused (inactive object): nothing is pending
        autoSaveCoroutine = {};
    }
}

engine::Routine GameDataManager::AutoSave(float afterSeconds)
{
    co_await engine::WaitForSeconds{afterSeconds};
    autoSaveCoroutine = {}; // Save() must not stop the routine it runs in
    Save();
    isBusyWaitingForAutoSave = false;
}

// Unlike Load, this keeps no copy when something is dropped; it only logs. gameSaveUpdated is
// raised even if the write failed, since the live records have changed all the same.
void GameDataManager::OverWriteSaveData(const SaveData& saveData)
{
    for (const std::string& line : Merge(saveData))
    {
        Log::Warning("Progress overwrite: kept everything else, dropped " + line);
    }
    Save();
    gameSaveUpdated.Raise();
}

std::shared_ptr<PlayerData> GameDataManager::GetPlayerData()
{
    if (testLevel > 0)
    {
        // Written into the live record itself, so a later save stores the test level too.
        _playerData->Level = testLevel;
    }
    return _playerData;
}

void GameDataManager::SetPlayerData(std::shared_ptr<PlayerData> pd)
{
    if (!pd)
    {
        return;
    }
    _playerData = std::move(pd);
    Save();
}

// Changes memory only; the new upgrades reach the file with the next save.
void GameDataManager::SetGameUpgradesData(std::shared_ptr<GameUpgradesData> gud)
{
    if (gud)
    {
        _upgradesData = std::move(gud);
    }
}

void GameDataManager::SetPickUpWordsData(std::shared_ptr<PickupWordsData> pwd)
{
    if (!pwd)
    {
        return; // readers rely on a word record being there
    }
    _pickupWordsData = std::move(pwd);
    Save();
}

void GameDataManager::SetPlayerCharacterData(std::shared_ptr<PlayerCharacterData> pcd)
{
    _playerCharacterData = std::move(pcd);
    Save();
}

std::shared_ptr<PlayerCharacterDataInfo> GameDataManager::GetPlayerCharacterDataInfo(const std::string& cid) const
{
    if (!_playerCharacterData || !_playerCharacterData->InfoDict)
    {
        return nullptr;
    }
    const std::shared_ptr<PlayerCharacterDataInfo>* info = _playerCharacterData->InfoDict->Find(cid);
    return info ? *info : nullptr;
}

void GameDataManager::SetPlaterCharacterDataInfo(const std::string& cid, std::shared_ptr<PlayerCharacterDataInfo> pcdi)
{
    // Replaces existing records only; new ones come from Merge or InitCharactersData.
    if (!_playerCharacterData || !_playerCharacterData->InfoDict || !_playerCharacterData->InfoDict->Contains(cid))
    {
        return;
    }
    _playerCharacterData->InfoDict->Set(cid, std::move(pcdi));
    Save();
}

void GameDataManager::SetCharacterUnlocked(const std::string& cid)
{
    std::shared_ptr<PlayerCharacterDataInfo> info = GetPlayerCharacterDataInfo(cid);
    if (!info)
    {
        return;
    }
    info->isUnlocked = true;
    Save();
}

std::string GameDataManager::GetCurrentSelectedCharacter() const
{
    return _playerCharacterData && _playerCharacterData->CurrSelected ? *_playerCharacterData->CurrSelected : "";
}

void GameDataManager::SetCurrentSelectedCharacter(const std::string& cid)
{
    if (!_playerCharacterData || !_playerCharacterData->InfoDict || !_playerCharacterData->InfoDict->Contains(cid))
    {
        return;
    }
    _playerCharacterData->CurrSelected = cid;
    Save();
    // Choosing a character also clears its New badge; this call saves a second time.
    SetGameItemStatus(cid, NewItemStatus::Checked);
}

NewItemStatus GameDataManager::GetGameItemStatus(const std::string& id) const
{
    const NewItemStatus* status = _gameItemsNewStatusMap->Find(id);
    return status ? *status : NewItemStatus::Locked;
}

void GameDataManager::SetGameItemStatus(const std::string& id, NewItemStatus status)
{
    // Only ids already in the map get a new state; InitGameItemsStatusMap and Merge are what add
    // entries here. Save runs either way.
    if (NewItemStatus* current = _gameItemsNewStatusMap->Find(id))
    {
        *current = status;
    }
    Save();
}

void GameDataManager::SetAllUnlockedItemsToChecked()
{
    for (const std::string& id : m_catalogue.itemIDs)
    {
        if (GetGameItemStatus(id) == NewItemStatus::New)
        {
            SetGameItemStatus(id, NewItemStatus::Checked);
        }
    }
}

std::shared_ptr<GameStatMap> GameDataManager::GetGameStats() const
{
    return gameStats ? std::make_shared<GameStatMap>(*gameStats) : nullptr;
}

std::optional<std::vector<std::shared_ptr<GameStat>>> GameDataManager::GetGameStatsList() const
{
    if (!gameStats)
    {
        Log::Warning("Stats null?");
        return std::nullopt;
    }
    std::vector<std::shared_ptr<GameStat>> list;
    for (const auto& [id, stat] : *gameStats)
    {
        // These are the live stats, so a change made through the list shows up in the next save.
        list.push_back(stat);
    }
    return list;
}

void GameDataManager::SetHighscore(int32_t hs)
{
    // Only a higher score counts: after 50, neither 50 nor 40 changes anything.
    if (hs > highscore)
    {
        highscore = hs;
        Save();
    }
}

void GameDataManager::SetHighScoreForced(int32_t hs)
{
    highscore = hs;
    Save();
}

// Builds every character record anew, so earlier unlocks and levels are lost from memory. Nothing
// is saved here.
void GameDataManager::InitCharactersData()
{
    if (m_catalogue.characters.empty())
    {
        Log::Error("The character catalogue is empty: no character record can be made");
        return;
    }
    if (!_playerCharacterData)
    {
        _playerCharacterData = std::make_shared<PlayerCharacterData>();
    }
    _playerCharacterData->InfoDict = std::make_shared<StringMap<std::shared_ptr<PlayerCharacterDataInfo>>>();
    _playerCharacterData->CurrSelected = m_catalogue.characters.front().id;
    bool first = true;
    for (const ItemCatalogue::Character& c : m_catalogue.characters)
    {
        auto info = std::make_shared<PlayerCharacterDataInfo>();
        // A base level of 0 becomes 1, while 3 stays 3.
        info->upgradeLevel = c.BaseUpgLevel != 0 ? c.BaseUpgLevel : 1;
        info->isUnlocked = first || c.Cost == 0;
        first = false;
        _playerCharacterData->InfoDict->Set(c.id, info);
    }
    for (const auto& [id, info] : *_playerCharacterData->InfoDict)
    {
        // Only ids that already have a badge state are changed, so InitGameItemsStatusMap has to
        // run before this; run afterwards, it would set them back to Locked.
        if (info->isUnlocked && _gameItemsNewStatusMap->Contains(id))
        {
            Log::Info("first char setting to status checked!");
            _gameItemsNewStatusMap->Set(id, NewItemStatus::Checked);
        }
    }
}

void GameDataManager::InitGameItemsStatusMap()
{
    // Leaves exactly the ids of the catalogue in the map; earlier states are dropped, and nothing
    // is saved here.
    _gameItemsNewStatusMap->Clear();
    for (const std::string& id : m_catalogue.itemIDs)
    {
        _gameItemsNewStatusMap->Set(id, NewItemStatus::Locked);
    }
}
