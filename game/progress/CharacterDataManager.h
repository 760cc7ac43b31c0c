// Keeps the character and glove catalogue: reads it from the two XML text assets, answers which
// items exist and which are unlocked (characters through the save data's character records), and
// runs the badge pass that marks newly available items New in the save data. Its start-up only
// reports completion: nothing in the game calls the loaders, so the running catalogue is empty.
#pragma once

#include "engine/core/Event.h"
#include "engine/io/Result.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/progress/InGameItem.h"
#include "game/progress/ItemCatalogue.h"
#include "game/progress/records/NewItemStatus.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct CharacterCatalogueSeam;

/// The catalogue of characters and gloves.
class CharacterDataManager : public QAV_Singleton<CharacterDataManager>, public IInitCallBack
{
public:
    using ItemRef = std::shared_ptr<InGameItem>;
    using ItemList = std::vector<ItemRef>;

    /// A text asset: its name (used in messages) and its text.
    struct TextAsset
    {
        std::string name;
        std::string text;
    };
    using TextAssetRef = std::shared_ptr<const TextAsset>;

    /// Raised by the badge pass with the items it found newly available.
    static inline engine::Event<const ItemList&> onItemStatusChecked;

    /// Setting: the characters asset.
    TextAssetRef CharactersXML;
    /// Setting: the gloves asset.
    TextAssetRef GlovesXML;

    /// Reports completion: the callback first, then the splash screen.
    void Init(std::function<void()> callBack) override;

    /// The character `cid`, or null.
    ItemRef GetCharacterData(const std::string& cid) const;
    /// The glove `id`, or null.
    ItemRef GetGloveData(const std::string& id) const;
    /// A new list of the characters, in file order.
    ItemList GetAllCharactersData() const { return characterList; }
    /// A new list of the gloves, in file order.
    ItemList GetAllGlovesData() const { return glovesList; }
    /// The character ids, in file order (the live list).
    const std::vector<std::string>& GetAllCharacterIDS() const { return characterIDS; }
    /// The glove ids, in file order (the live list).
    const std::vector<std::string>& GetAllGloveIDS() const { return gloveIDS; }
    /// A new list of every id: characters, then gloves.
    std::vector<std::string> GetAllItemIDS() const;

    /// True for the first character; otherwise when the save data's record of `cid` is unlocked.
    /// False when there are no characters.
    bool IsCharacterUnlocked(const std::string& cid) const;
    /// False outside 0..count-1; otherwise by id.
    bool IsCharacterUnlocked(int index) const;
    /// True only for the first glove (glove unlocks are not stored). False when there are no gloves.
    bool IsGloveUnlocked(const std::string& cid) const;
    /// False outside 0..count-1; otherwise by id.
    bool IsGloveUnlocked(int index) const;
    /// False for an unknown id; otherwise by its type.
    bool IsItemUnlocked(const std::string& id) const;
    /// Unlocks a character in the save data (stored and saved); a glove or unknown id: nothing.
    void SetItemUnlocked(const std::string& id);

    /// Position of `cid` among the character ids; -1 when absent.
    int GetIndexForCharacter(const std::string& cid) const;
    /// Position of `gid` among the glove ids; -1 when absent.
    int GetIndexForGlove(const std::string& gid) const;
    /// The character id at `index`; "" outside the range.
    std::string GetCharacterIdForIndex(int index) const;
    /// The glove id at `index`; "" outside the range.
    std::string GetGloveIdForIndex(int index) const;
    /// Number of unlocked characters.
    int GetUnlockedCharactersCount() const;
    /// Number of unlocked gloves.
    int GetUnlockedGlovesCount() const;
    /// Number of characters.
    int GetTotalCharactersCount() const { return static_cast<int>(characterIDS.size()); }
    /// Number of gloves.
    int GetTotalGlovesCount() const { return static_cast<int>(gloveIDS.size()); }

    /// True when any item's badge state is New.
    bool isNewItemAvailableToCheck() const;
    /// The first character id (file order) whose badge state is New, or "".
    std::string isNewCharacterAvailableToCheck() const;
    /// The first glove id (file order) whose badge state is New, or "".
    std::string isNewGloveAvailableToCheck() const;

    /// The badge pass: marks items that became affordable or reached New (unlocking requirement
    /// items), free ones Checked; raises onItemStatusChecked with the new ones and returns them.
    ItemList CheckForNewItemStatus();

    /// The catalogue as the save data needs it (every id; the characters with cost and base level).
    ItemCatalogue ToItemCatalogue() const;

    /// Reads a data file as a text asset named after the file (without folder and extension).
    static engine::Result<TextAssetRef> ReadTextAsset(const std::string& path);

private:
    friend struct CharacterCatalogueSeam;

    /// Reads CharactersXML; stops at the first bad item (the ones before it stay).
    engine::Status LoadCharactersData();
    /// Reads GlovesXML; stops at the first bad item (the ones before it stay).
    engine::Status LoadGlovesData();
    /// Reads one catalogue into the lists, logs a fault, and hands the catalogue to the save data.
    engine::Status LoadItems(const TextAssetRef& asset, const char* setting, InGameItem::ItemType type);
    /// Reads the items of `asset` one after another, adding each; stops at the first bad one.
    engine::Status ReadItems(const TextAssetRef& asset, const char* setting, InGameItem::ItemType type);
    void AddItem(const ItemRef& item);
    /// Hands the catalogue to the save data, when its manager exists.
    void HandOverCatalogue() const;
    NewItemStatus StatusOf(const std::string& id) const;

    std::map<std::string, ItemRef> charactersDataDict;
    std::map<std::string, ItemRef> glovesDataDict;
    std::vector<std::string> characterIDS;
    std::vector<std::string> gloveIDS;
    ItemList characterList;
    ItemList glovesList;
    std::map<std::string, ItemRef> inGameItemsDict;
};

/// The way in to the catalogue's loaders for tests and the interface gallery: the game itself
/// never loads the catalogue. Each call reads the manager's asset settings.
struct CharacterCatalogueSeam
{
    /// Runs the characters loader.
    static engine::Status LoadCharacters(CharacterDataManager& manager) { return manager.LoadCharactersData(); }
    /// Runs the gloves loader.
    static engine::Status LoadGloves(CharacterDataManager& manager) { return manager.LoadGlovesData(); }
};
