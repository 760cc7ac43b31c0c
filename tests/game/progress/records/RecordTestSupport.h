// Helpers for the record tests: the rich fixture's records built in code, and running the
// standard formatter's checker (nrbfcheck under mono) on a file we wrote. Tests only.
#pragma once

#include "game/progress/records/SaveData.h"
#include "game/progress/records/VirtualStorageData.h"
#include "tests/engine/io/FixtureFiles.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace records_test
{

/// The progress of the rich_save fixture, built as the game would hold it.
inline SaveData RichSave()
{
    SaveData s;
    s.GameStats = std::make_shared<GameStatMap>();
    struct Def
    {
        const char* id;
        const char* descr;
        int32_t count;
        bool visible;
    };
    for (Def d :
         {Def{"STAT_HIGHSCORE", "Highscore", 480, true}, Def{"STAT_PLAY_COUNT", "Play Count", 12, true},
          Def{"STAT_PLAY_TIME", "Time Played", 3600, false}, Def{"STAT_WORDS_COLLECTED", "Words Collected", 2, false},
          Def{"STAT_PLAYER_LEVEL", "Player Level", 1, false},
          Def{"STAT_PERFECT_SLIDER_STOPS", "Perfect Punches", 0, false},
          Def{"STAT_LAST_PERFECT", "Last Perfect", 0, false}})
    {
        s.GameStats->Set(d.id, std::make_shared<GameStat>(d.id, d.descr, d.count, "", d.visible));
    }
    s.pickupWordsData = std::make_shared<PickupWordsData>(PickupWordsData{1, 2, -1});
    s.gameItemsNewStatusMap = std::make_shared<ItemStatusMap>();
    s.gameItemsNewStatusMap->Set("char_1", NewItemStatus::Checked);
    s.gameItemsNewStatusMap->Set("char_2", NewItemStatus::New);
    s.playerCharacterData = std::make_shared<PlayerCharacterData>();
    s.playerCharacterData->CurrSelected = "char_1";
    s.playerCharacterData->InfoDict = std::make_shared<StringMap<std::shared_ptr<PlayerCharacterDataInfo>>>();
    s.playerCharacterData->InfoDict->Set("char_1",
                                         std::make_shared<PlayerCharacterDataInfo>(PlayerCharacterDataInfo{true, 1}));
    s.playerCharacterData->InfoDict->Set("char_2",
                                         std::make_shared<PlayerCharacterDataInfo>(PlayerCharacterDataInfo{false, 3}));
    s.playerData = std::make_shared<PlayerData>(PlayerData{37, 5, std::vector<int32_t>{3, 1, 2, 5, 4}});
    s.upgradesData = std::make_shared<GameUpgradesData>();
    *s.upgradesData = {4, 7, 2, {639317178000000000, engine::nrbf::DateTimeKind::Utc}};
    return s;
}

/// The progress of a first start: defaults, empty maps, no character record.
inline SaveData FreshSave()
{
    SaveData s;
    s.GameStats = std::make_shared<GameStatMap>();
    s.pickupWordsData = std::make_shared<PickupWordsData>();
    s.gameItemsNewStatusMap = std::make_shared<ItemStatusMap>();
    s.playerData = std::make_shared<PlayerData>();
    s.upgradesData = std::make_shared<GameUpgradesData>();
    return s;
}

/// The first-start currency file: one Cash item with `balance`.
inline QAVVirtualStorage::VirtualStorageData Currency(int64_t balance)
{
    QAVVirtualStorage::VirtualStorageData d;
    d.items = std::make_shared<StringMap<std::shared_ptr<QAVVirtualStorage::VirtualItemData>>>();
    auto cash = std::make_shared<QAVVirtualStorage::VirtualItemData>();
    *cash = {"Cash", balance, "Cash", "Cash", QAVVirtualStorage::VirtualItemData::VirtualItemType::Consumable, ""};
    d.items->Set("Cash", cash);
    return d;
}

/// Why the checker cannot run here, or "" when it can.
inline std::string CheckerUnavailable()
{
    if (std::system("command -v mono >/dev/null 2>&1") != 0)
    {
        return "mono is not on PATH";
    }
    std::FILE* f = std::fopen((fixtures::NrbfDir() + "nrbfcheck.exe").c_str(), "rb");
    if (f == nullptr)
    {
        return "tests/fixtures/nrbf/nrbfcheck.exe is missing";
    }
    std::fclose(f);
    return "";
}

/// Runs the checker on `path` as `kind` ("save" or "vs"); returns its stdout and sets `exitCode`.
inline std::string RunChecker(const std::string& path, const std::string& kind, int& exitCode)
{
    std::string cmd = "mono '" + fixtures::NrbfDir() + "nrbfcheck.exe' '" + path + "' " + kind + " 2>/dev/null";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while (p != nullptr && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
    {
        out.append(buf, n);
    }
    int status = p != nullptr ? ::pclose(p) : -1;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

} // namespace records_test
