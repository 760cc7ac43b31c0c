// Helpers for the progress manager tests: an engine without the start-up scene in which the
// progress managers are created and initialised in start-up order, and reading the files they
// wrote. Tests only.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/io/AtomicFile.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/QAV_AchievementsManager.h"
#include "game/progress/VirtualStorage.h"
#include "game/progress/VirtualStorageManager.h"
#include "game/progress/records/SaveDataCodec.h"
#include "game/progress/records/VirtualStorageDataCodec.h"
#include "tests/engine/io/FixtureFiles.h"
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace progress_test
{

/// Writes `bytes` to `path` plainly (a file as another program or an old version left it).
inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// The file's bytes (empty when missing).
inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    auto bytes = engine::AtomicFile::Read(path);
    return bytes ? bytes.Take() : std::vector<uint8_t>{};
}

/// The save file of `dir`, strictly decoded (a test failure when it does not decode).
inline SaveData ReadSave(const std::string& dir)
{
    auto save = SaveDataCodec::Read(ReadFile(dir + GameDataManager::SaveFileName));
    EXPECT_TRUE(save.Ok()) << save.ErrorMessage();
    return save ? save.Take() : SaveData{};
}

/// The cash balance stored in `dir`'s currency file (-1 when it does not decode).
inline int64_t StoredCash(const std::string& dir)
{
    auto data = VirtualStorageDataCodec::Read(ReadFile(dir + QAVVirtualStorage::VirtualStorage::SaveFileName));
    if (!data || !data.Value().items || !data.Value().items->Find("Cash"))
    {
        return -1;
    }
    return (*data.Value().items->Find("Cash"))->_balance;
}

/// An engine on a data folder with the progress managers only, initialised in start-up order.
struct ProgressScene
{
    std::unique_ptr<testing_support::GameHarness> harness;
    GameDataManager* data = nullptr;
    GameStatistics* stats = nullptr;
    QAV_AchievementsManager* achievements = nullptr;

    /// `dir` empty: a fresh temporary folder. `beforeInit` runs after the managers exist.
    explicit ProgressScene(const std::string& dir = "", const std::function<void(ProgressScene&)>& beforeInit = {})
    {
        harness = std::make_unique<testing_support::GameHarness>(
            testing_support::HarnessOptions{.boot = false, .dataDir = dir});
        engine::GameObject* parent = engine::GameObject::Create("Managers");
        data = engine::GameObject::Create("GameDataManager", &parent->GetTransform())->AddComponent<GameDataManager>();
        auto* vs = engine::GameObject::Create("VirtualStorageManager", &parent->GetTransform())
                       ->AddComponent<QAVVirtualStorage::VirtualStorageManager>();
        stats = engine::GameObject::Create("GameStatistics", &parent->GetTransform())->AddComponent<GameStatistics>();
        achievements = engine::GameObject::Create("QAV_AchievementsManager", &parent->GetTransform())
                           ->AddComponent<QAV_AchievementsManager>();
        if (beforeInit)
        {
            beforeInit(*this);
        }
        data->Init({});
        vs->Init({});
        stats->Init({});
        achievements->Init({});
    }
    const std::string& Dir() const { return harness->DataDir(); }
    std::string SavePath() const { return Dir() + GameDataManager::SaveFileName; }
};

} // namespace progress_test
