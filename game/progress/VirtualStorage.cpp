/*
 * Keeps the registered currency items and their file in step through one registry per engine run.
 * Initialize fills the registry, takes balances from the file (Load) or from a leftover of it
 * (Recover), writes the file back and only then listens for balance events, each of which rewrites
 * the whole file. Bytes that could not be taken over completely wait in `unkeptFile` until Write
 * passes them to ProgressFile::Store, which copies them aside before replacing anything. The
 * balance methods have an effect only on items that Initialize registered.
 */
#include "game/progress/VirtualStorage.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/RunStatic.h"
#include "engine/io/AtomicFile.h"
#include "game/progress/ProgressFile.h"
#include "game/progress/records/VirtualStorageDataCodec.h"

namespace QAVVirtualStorage
{

namespace
{
struct Registry
{
    StringMap<std::shared_ptr<VirtualItem>> virtualItemsDict;
    // 0 means that no listener is attached yet; Initialize tests for it before unsubscribing.
    engine::SubscriptionId balanceListener = 0;
    std::optional<std::vector<uint8_t>> unkeptFile; ///< a partly read file, copied aside before the first rewrite
};

engine::RunStatic<Registry> s_registry;

constexpr const char* kWhat = "Currency file";
} // namespace

std::shared_ptr<VirtualItem> VirtualStorage::Find(const std::string& itemID)
{
    std::shared_ptr<VirtualItem>* item = s_registry->virtualItemsDict.Find(itemID);
    return item ? *item : nullptr;
}

void VirtualStorage::Initialize(IVirtualAssets& va)
{
    Registry& registry = *s_registry;
    registry.virtualItemsDict.Clear();
    for (const std::shared_ptr<VirtualItem>& item : va.GetVirtualItems())
    {
        if (item)
        {
            registry.virtualItemsDict.Set(item->ItemID(), item);
        }
    }
    std::string path = ProgressFile::PathOf(SaveFileName);
    registry.unkeptFile.reset();
    // Runs before the existence test, so that a folder or pipe moved off the path leaves it
    // missing and Recover gets its turn.
    ProgressFile::MoveAsideIfNotAFile(path, kWhat);
    if (engine::FileSystem::Exists(path))
    {
        Load(path);
    }
    else
    {
        Recover(path);
    }
    // Puts a file on disk at a first run and replaces a partly read one with what was taken over.
    // A failure is logged inside and does not stop the initialisation.
    Write();
    onVirtualStorageInit.Raise();
    // Without this, a second Initialize would leave two listeners and write the file twice for
    // each event.
    if (registry.balanceListener != 0)
    {
        VirtualItem::onItemBalanceUpdated.Unsubscribe(registry.balanceListener); // initialised again
    }
    // The event is shared by all VirtualItem objects, so a change to an item that is not
    // registered also causes a write, although that item is not in it.
    registry.balanceListener =
        VirtualItem::onItemBalanceUpdated.Subscribe([](VirtualItem&, int64_t, int64_t) { Write(); });
}

void VirtualStorage::Recover(const std::string& path)
{
    // Candidates come newest first and the first one that decodes wins; the others are passed over
    // and left where they are.
    for (const std::string& candidate : ProgressFile::Leftovers(path))
    {
        engine::Result<std::vector<uint8_t>> bytes = engine::AtomicFile::Read(candidate);
        engine::Result<PartialRead<VirtualStorageData>> read =
            bytes ? VirtualStorageDataCodec::ReadPartial(bytes.Value()) : engine::Error{bytes.ErrorMessage()};
        if (!read)
        {
            continue;
        }
        // A name with ".corrupt" marks a copy that was already set aside and stays on disk, so it
        // needs no second one. Any other leftover with dropped entries has its bytes queued for a
        // copy below.
        const bool isCopy = candidate.find(".corrupt") != std::string::npos;
        const size_t dropped = Take(read.Value());
        engine::Log::Warning("VIRTUAL STORAGE :: " + path + " was missing; recovered the balances from " + candidate +
                             (dropped == 0 ? std::string()
                                           : " (" + std::to_string(dropped) + " entries could not be taken over" +
                                                 (isCopy ? "; that file is kept)" : "; a copy is kept)")));
        if (dropped > 0 && !isCopy)
        {
            s_registry->unkeptFile = bytes.Take();
        }
        return;
    }
}

size_t VirtualStorage::Take(const PartialRead<VirtualStorageData>& loaded)
{
    // Without a stored map the registered items keep their initial balances.
    if (loaded.data.items)
    {
        std::vector<std::string> ids;
        for (const auto& [id, item] : s_registry->virtualItemsDict)
        {
            ids.push_back(id);
        }
        for (const std::string& id : ids)
        {
            // The registry decides what is looked up: a stored id that is not registered is
            // ignored, and a registered item that the file lacks keeps the balance it has.
            const std::shared_ptr<VirtualItemData>* stored = loaded.data.items->Find(id);
            if (stored && *stored)
            {
                // Silent, so loading raises no event and triggers no write; SetBalance also lifts
                // a negative stored value to 0. Only the balance is taken, while name, description
                // and type stay as the assets define them.
                Find(id)->SetBalance((*stored)->_balance, false);
            }
        }
    }
    return loaded.dropped.size();
}

void VirtualStorage::Load(const std::string& path)
{
    engine::Result<std::vector<uint8_t>> bytes = engine::AtomicFile::Read(path);
    // A failed read and a failed decode end in the same `read` error, so one test below covers
    // both.
    engine::Result<PartialRead<VirtualStorageData>> read =
        bytes ? VirtualStorageDataCodec::ReadPartial(bytes.Value()) : engine::Error{bytes.ErrorMessage()};
    if (!read)
    {
        engine::Log::Error("VIRTUAL STORAGE :: Error loading Saved Data file! Overwriting new one..." +
                           read.ErrorMessage());
        // Tells the two failures apart: with bytes present the decoding failed, without them the
        // reading did.
        if (bytes)
        {
            s_registry->unkeptFile = bytes.Take(); // kept as a copy before the new file replaces it
        }
        else
        {
            ProgressFile::KeepAside(path, kWhat); // unreadable: moved aside, as no copy can be made
        }
        return; // the registered items keep their initial balances
    }
    const PartialRead<VirtualStorageData>& loaded = read.Value();
    Take(loaded);
    if (!loaded.dropped.empty())
    {
        for (const std::string& line : loaded.dropped)
        {
            engine::Log::Warning("VIRTUAL STORAGE :: dropped from " + path + ": " + line);
        }
        s_registry->unkeptFile = bytes.Take(); // the rewrite would lose what was dropped: a copy is kept first
    }
}

// Encodes the whole registry afresh each time, so the file holds exactly the registered items.
bool VirtualStorage::Write()
{
    VirtualStorageData data;
    data.items = std::make_shared<StringMap<std::shared_ptr<VirtualItemData>>>();
    for (const auto& [id, item] : s_registry->virtualItemsDict)
    {
        data.items->Set(id, std::make_shared<VirtualItemData>(item->ToData()));
    }
    engine::Result<std::vector<uint8_t>> bytes = VirtualStorageDataCodec::Write(data);
    if (!bytes)
    {
        // An encoding failure returns before Store is reached, so the old file is untouched and
        // `unkeptFile` still waits for the next write.
        engine::Log::Error(std::string(kWhat) + " not saved; the previous file is kept: " + bytes.ErrorMessage());
        return false;
    }
    // Store clears `unkeptFile` through this pointer after copying it, so later writes do not copy
    // it again.
    return ProgressFile::Store(ProgressFile::PathOf(SaveFileName), bytes.Value(), kWhat, &s_registry->unkeptFile);
}

int64_t VirtualStorage::GetItemBalance(const std::string& itemID)
{
    if (std::shared_ptr<VirtualItem> item = Find(itemID))
    {
        return item->Balance();
    }
    engine::Log::Info("Item id doesnt exist! " + itemID);
    return 0;
}

void VirtualStorage::SetItemBalance(const std::string& itemID, int64_t amt, bool notify)
{
    if (std::shared_ptr<VirtualItem> item = Find(itemID))
    {
        item->SetBalance(amt, notify);
    }
}

void VirtualStorage::GiveItem(const std::string& itemID, int64_t amt)
{
    if (std::shared_ptr<VirtualItem> item = Find(itemID))
    {
        item->Give(amt);
    }
}

void VirtualStorage::TakeItem(const std::string& itemID, int64_t amt)
{
    if (std::shared_ptr<VirtualItem> item = Find(itemID))
    {
        item->Take(amt);
    }
}

VirtualItem::VirtualItemType VirtualStorage::GetVirtualItemType(const std::string& virtualItemID)
{
    std::shared_ptr<VirtualItem> item = Find(virtualItemID);
    return item ? item->ItemType : VirtualItem::VirtualItemType::Consumable;
}

std::vector<std::shared_ptr<VirtualItem>> VirtualStorage::GetAllVirtualItems()
{
    std::vector<std::shared_ptr<VirtualItem>> items;
    for (const auto& [id, item] : s_registry->virtualItemsDict)
    {
        items.push_back(item);
    }
    return items;
}

} // namespace QAVVirtualStorage
