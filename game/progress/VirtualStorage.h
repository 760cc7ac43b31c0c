// The registry of virtual items by id and the currency file "/VSData.QAV": Initialize registers
// the items, takes the stored balances over and from then on writes the file (atomically) after
// every balance event. A bad file is kept as a copy (or moved aside), never deleted. Class-level; one per run.
#pragma once

#include "engine/core/Event.h"
#include "game/progress/IVirtualAssets.h"
#include "game/progress/VirtualItem.h"
#include "game/progress/records/PartialRead.h"
#include "game/progress/records/VirtualStorageData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QAVVirtualStorage
{

/// Balances by item id and their file.
class VirtualStorage
{
public:
    /// The currency file's name, appended to the persistent-data folder.
    static constexpr const char* SaveFileName = "/VSData.QAV";

    /// Raised once at the end of Initialize's loading, before the balance listener is attached.
    static inline engine::Event<> onVirtualStorageInit;

    /// Registers `va`'s items, loads the file if present, writes it, raises onVirtualStorageInit
    /// and starts writing the file after every balance event.
    static void Initialize(IVirtualAssets& va);
    /// The balance of `itemID`; 0 (and a log line) for an unregistered id.
    static int64_t GetItemBalance(const std::string& itemID);
    /// SetBalance on a registered item; nothing otherwise.
    static void SetItemBalance(const std::string& itemID, int64_t amt, bool notify);
    /// Give on a registered item; nothing otherwise.
    static void GiveItem(const std::string& itemID, int64_t amt);
    /// Take on a registered item; nothing otherwise.
    static void TakeItem(const std::string& itemID, int64_t amt);
    /// The item's type; Consumable for an unregistered id.
    static VirtualItem::VirtualItemType GetVirtualItemType(const std::string& virtualItemID);
    /// A new list of the registered items, in registry order.
    static std::vector<std::shared_ptr<VirtualItem>> GetAllVirtualItems();
    /// Writes the registry to the file now; false (with one error logged) when that fails.
    static bool Write();

private:
    static std::shared_ptr<VirtualItem> Find(const std::string& itemID);
    static void Load(const std::string& path);
    /// With the file missing: takes the balances of the newest kept copy or leftover temporary
    /// file that reads as a currency file, with one log line.
    static void Recover(const std::string& path);
    /// Sets the registered items' balances from `loaded`; returns how many entries it dropped.
    static size_t Take(const PartialRead<VirtualStorageData>& loaded);
};

} // namespace QAVVirtualStorage
