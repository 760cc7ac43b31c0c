// The virtual storage: the first start's file, stored balances restored (negative ones as 0), a
// file of another root kept aside, the balance rules and events, unregistered ids, silent sets,
// the currency helper, and a failed write that keeps the previous file.
#include "engine/core/Log.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/VirtualAssets.h"
#include "game/progress/VirtualStorage.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

using namespace engine;
using namespace progress_test;
using namespace QAVVirtualStorage;
using testing_support::TempDir;

namespace
{
// Encodes a currency file with the given cash and 77 gems. Gems is not a registered item, so
// loading has to pass over it.
std::vector<uint8_t> CurrencyFile(int64_t cash)
{
    VirtualStorageData data;
    data.items = std::make_shared<StringMap<std::shared_ptr<VirtualItemData>>>();
    // The values are matched to the fields by position, so reordering the fields of
    // VirtualItemData would change what is written here.
    data.items->Set("Cash", std::make_shared<VirtualItemData>(VirtualItemData{"Cash", cash, "Cash", "Cash", {}, ""}));
    data.items->Set("Gems", std::make_shared<VirtualItemData>(VirtualItemData{"Gems", 77, "Gems", "Gems", {}, ""}));
    return VirtualStorageDataCodec::Write(data).Take();
}

// Records balance events as the statistics recorder does, and must likewise stay at one address.
// The second number is the amount asked for, which can exceed the real change when the balance
// stops at a limit.
struct BalanceEvents
{
    std::vector<std::pair<int64_t, int64_t>> seen; // (balance, amtAdded)
    Connection c{VirtualItem::onItemBalanceUpdated,
                 [this](VirtualItem&, int64_t b, int64_t a) { seen.emplace_back(b, a); }};
};
} // namespace

TEST(VirtualStorage, FirstStartWritesTheOneRegisteredItem)
{
    ProgressScene scene;
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 100);
    // No test line has asked for a save, so the file must have been written while the scene was
    // initialised.
    auto data = VirtualStorageDataCodec::Read(ReadFile(scene.Dir() + "/VSData.QAV"));
    ASSERT_TRUE(data.Ok()) << data.ErrorMessage();
    ASSERT_EQ(data.Value().items->Size(), 1u);
    // Find gives a pointer to the stored shared pointer, hence the two dereferences. The reference
    // points into the decoded data, which has to stay alive while it is used.
    const VirtualItemData& cash = **data.Value().items->Find("Cash");
    EXPECT_EQ(cash._balance, 100);
    EXPECT_EQ(cash.Name, "Cash");
    EXPECT_EQ(cash.Description, "Cash");
    EXPECT_EQ(cash.ItemType, VirtualItem::VirtualItemType::Consumable);
    EXPECT_EQ(VirtualStorage::GetAllVirtualItems().front(), VirtualAssets::CASH()) << "the shared item is registered";
}

TEST(VirtualStorage, StoredBalancesAreRestored)
{
    for (auto [stored, expected] : {std::pair<int64_t, int64_t>{250, 250}, {-5, 0}})
    {
        TempDir dir;
        WriteFile(dir.Path() + "/VSData.QAV", CurrencyFile(stored));
        ProgressScene scene(dir.Path());
        EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), expected) << stored;
        // The corrected balance is also written back during initialisation: a stored -5 is 0 on
        // disk before anything changes the cash.
        EXPECT_EQ(StoredCash(dir.Path()), expected);
        EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 0) << "a stored item that is not registered is ignored";
    }
}

TEST(VirtualStorage, AFileOfAnotherRootIsKeptAsideAndCashStartsAt100)
{
    TempDir dir;
    // A valid file of the game save format, so it is the kind of content that is rejected here,
    // not damaged bytes.
    std::filesystem::copy_file(fixtures::NrbfDir() + "rich_save.QAV", dir.Path() + "/VSData.QAV");
    LogCapture log;
    // Built after the log capture, because loading and its error message happen inside this
    // constructor.
    ProgressScene scene(dir.Path());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "VIRTUAL STORAGE :: Error loading Saved Data file! Overwriting new one..."));
    EXPECT_EQ(ReadFile(dir.Path() + "/VSData.QAV.corrupt"), fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV"));
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 100);
    EXPECT_EQ(StoredCash(dir.Path()), 100);
}

TEST(VirtualStorage, BalanceRulesEventsAndWrites)
{
    ProgressScene scene;
    BalanceEvents events;
    // Setting a balance reports an amount of 0, so the first event is {20, 0}.
    VirtualStorage::SetItemBalance("Cash", 20, true);
    // Taking 30 from 20 stops at 0, yet the event carries the full -30.
    VirtualStorage::TakeItem("Cash", 30);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 0);
    // Each change that is not silent writes the currency file itself; no separate save call is
    // needed.
    EXPECT_EQ(StoredCash(scene.Dir()), 0);
    VirtualStorage::GiveItem("Cash", 45);
    // A negative gift works like taking: 45 - 100 ends at 0 and reports -100.
    VirtualStorage::GiveItem("Cash", -100);
    VirtualAssets::CASH()->Give(7); // the same object as the registered one
    VirtualAssets::CASH()->ResetBalance();
    EXPECT_EQ(events.seen,
              (std::vector<std::pair<int64_t, int64_t>>{{20, 0}, {0, -30}, {45, 45}, {0, -100}, {7, 7}, {0, 0}}));
    VirtualStorage::GiveItem("Cash", INT64_MAX);
    // The balance is already at the largest value, so a plain addition would overflow a signed
    // integer.
    VirtualStorage::GiveItem("Cash", INT64_MAX);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), INT64_MAX) << "saturates instead of wrapping";

    // A silent set changes the balance without an event and without a write.
    VirtualStorage::SetItemBalance("Cash", 500, false);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 500);
    // Six events from the list above plus the two huge gifts; the silent set added none.
    EXPECT_EQ(events.seen.size(), 8u);
    EXPECT_EQ(StoredCash(scene.Dir()), INT64_MAX);
    VirtualStorage::GiveItem("Cash", 1);
    // The silent 500 reaches the disk with the next ordinary change, as 500 + 1.
    EXPECT_EQ(StoredCash(scene.Dir()), 501);
}

TEST(VirtualStorage, UnregisteredIdsReadZeroAndIgnoreChanges)
{
    ProgressScene scene;
    BalanceEvents events;
    LogCapture log;
    EXPECT_EQ(VirtualStorage::GetItemBalance("Gems"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Item id doesnt exist! Gems"));
    VirtualStorage::GiveItem("Gems", 5);
    VirtualStorage::TakeItem("XP", 5);
    VirtualStorage::SetItemBalance("Coins", 5, true);
    EXPECT_TRUE(events.seen.empty());
    // An unregistered id still gets an item type, so the type cannot be used to tell whether an
    // item exists.
    EXPECT_EQ(VirtualStorage::GetVirtualItemType("Coins"), VirtualItem::VirtualItemType::Consumable);
    // The balance reads 0, which covers a price of 0 but not 1. The limit is inclusive, as the
    // cash checks show: 100 of 100 can be paid, 101 cannot.
    EXPECT_TRUE(CurrencyManager::CanPay(CurrencyType::Gems, 0));
    EXPECT_FALSE(CurrencyManager::CanPay(CurrencyType::Gems, 1));
    EXPECT_TRUE(CurrencyManager::CanPay(CurrencyType::Cash, 100));
    EXPECT_FALSE(CurrencyManager::CanPay(CurrencyType::Cash, 101));
    EXPECT_EQ(CurrencyManager::GetCurrencyBalance(CurrencyType(9)), 0.0);
    CurrencyManager::ConsumeVirtualCurrency(CurrencyType::Cash, 40);
    EXPECT_EQ(CurrencyManager::GetCurrencyBalance(CurrencyType::Cash), 60.0);
    EXPECT_EQ(VirtualAssets::GetVIDString(VirtualAssets::VID::Coins), "Coins");
    // A number outside the named ids does not fail but yields the Gems id, which is itself
    // unregistered here.
    EXPECT_EQ(VirtualAssets::GetVIDString(VirtualAssets::VID(42)), "Gems");
}

TEST(VirtualStorage, AFailedWriteKeepsThePreviousFileAndTheBalance)
{
    TempDir dir;
    ProgressScene scene(dir.Path());
    const std::string path = dir.Path() + "/VSData.QAV";
    std::filesystem::remove(path);
    // A directory under the file's name makes the write fail while the rest of the folder stays
    // usable.
    std::filesystem::create_directory(path);
    LogCapture log;
    VirtualStorage::GiveItem("Cash", 5);
    // The gift counts in memory although the write failed: 100 + 5.
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 105);
    EXPECT_EQ(log.Count(LogLevel::Error, "Currency file not saved; the previous file is kept"), 1);
    std::filesystem::remove(path);
    VirtualStorage::GiveItem("Cash", 1);
    // Once the path is free, the next change writes the whole balance, so the 5 that missed the
    // disk is included: 105 + 1.
    EXPECT_EQ(StoredCash(dir.Path()), 106);
}
