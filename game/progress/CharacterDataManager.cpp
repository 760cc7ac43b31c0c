/*
 * Builds the character and glove catalogue from XML text and answers questions about it. Each
 * loader runs ReadItems, which checks one item at a time and files it through AddItem, and then
 * hands the resulting catalogue to GameDataManager. The catalogue knows which items exist and what
 * they cost, while character unlocks and badge states live in GameDataManager, so the queries that
 * need those ask its instance. File order matters, because the first character and the first glove
 * count as unlocked.
 */
#include "game/progress/CharacterDataManager.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/XmlDocument.h"
#include "game/framework/InitProtocol.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>

using engine::Error;
using engine::Status;
using engine::XmlElement;

namespace
{
/// The decimal int32 in `text` (surrounding white space and a sign allowed), or nothing.
std::optional<int32_t> ParseInt32(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back()))
    {
        text.remove_suffix(1);
    }
    // from_chars accepts a leading minus but no plus, so the plus is taken off here.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // The whole remaining text must be used up: "12a" stops before the end and 3000000000 does not
    // fit an int32, so both give nothing, while " +12 " gives 12.
    if (text.empty() || ec != std::errc{} || ptr != end)
    {
        return std::nullopt;
    }
    return value;
}

template <class Map> CharacterDataManager::ItemRef Lookup(const Map& map, const std::string& id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

int IndexOf(const std::vector<std::string>& ids, const std::string& id)
{
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

std::string At(const std::vector<std::string>& ids, int index)
{
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(index)] : std::string{};
}

/// Where an item's faults are reported: the catalogue file, and the item's position and id.
struct ItemPlace
{
    // A reference, so the string it names must outlive the place; ReadItems keeps both within one
    // call.
    const std::string& where;
    std::string item;
};

engine::Result<int32_t> WholeNumber(const ItemPlace& place, std::string_view what, const std::string& text)
{
    if (std::optional<int32_t> value = ParseInt32(text))
    {
        return *value;
    }
    return Error{place.where + ": " + place.item + ": " + std::string(what) + " is not a whole number: '" + text + "'"};
}

/// A requirement element ("Cost", "WordsRequired", ...): what it costs and in what.
Status ReadCost(InGameItem& item, const XmlElement& e, InGameItem::CostType costType, const ItemPlace& place)
{
    int32_t value = 0;
    ENGINE_TRY_ASSIGN(value, WholeNumber(place, "\"" + e.Name() + "\"", e.InnerText()));
    // Both fields are set together, so a later requirement element replaces an earlier one
    // completely: "Cost" 50 followed by "LevelRequired" 3 leaves an item that needs level 3.
    item._CostType = costType;
    item._Cost = value;
    return {};
}

/// The "Special" element: the upgrade the item boosts (attribute "id") and by how many percent ("val").
Status ReadSpecial(InGameItem& item, const XmlElement& e, const ItemPlace& place)
{
    auto kind = WholeNumber(place, "\"Special\" attribute \"id\"", e.Attribute("id").value_or(""));
    auto percent = WholeNumber(place, "\"Special\" attribute \"val\"", e.Attribute("val").value_or(""));
    if (!kind)
    {
        return Error{kind.ErrorMessage()};
    }
    if (!percent)
    {
        return Error{percent.ErrorMessage()};
    }
    // The range is checked before the cast so that the item only receives a declared upgrade: 2 is
    // taken as Earnings, 3 is reported as a fault.
    if (kind.Value() < 0 || kind.Value() > static_cast<int32_t>(UpgradeType::Earnings))
    {
        return Error{place.where + ": " + place.item + ": \"Special\" attribute \"id\" " +
                     std::to_string(kind.Value()) + " names no upgrade (0, 1 or 2)"};
    }
    item._SpecialAttrType = static_cast<UpgradeType>(kind.Value());
    item._SpecialAttrPercVal = percent.Value();
    return {};
}

/// Reads one child element of an item; elements the item's kind does not know are skipped.
Status ReadItemField(InGameItem& item, const XmlElement& e, const ItemPlace& place)
{
    const std::string name = e.Name();
    if (name == "Cost")
    {
        return ReadCost(item, e, InGameItem::CostType::Gems, place);
    }
    if (name == "WordsRequired")
    {
        return ReadCost(item, e, InGameItem::CostType::Words, place);
    }
    if (name == "ScoreRequired")
    {
        return ReadCost(item, e, InGameItem::CostType::Score, place);
    }
    if (name == "LevelRequired")
    {
        return ReadCost(item, e, InGameItem::CostType::Level, place);
    }
    if (name == "Special")
    {
        return ReadSpecial(item, e, place);
    }
    // A glove's "UpgLevel" falls through to the skipped elements and its text is not parsed, so a
    // bad number there is no fault.
    if (name == "UpgLevel" && item._ItemType == InGameItem::ItemType::Character)
    {
        ENGINE_TRY_ASSIGN(item._BaseUpgLevel, WholeNumber(place, "\"UpgLevel\"", e.InnerText()));
    }
    return {};
}
} // namespace

void CharacterDataManager::Init(std::function<void()> callBack)
{
    // No catalogue is loaded here. The order differs from GameDataManager, which unregisters
    // before it runs the callback.
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

// ---- loading ----------------------------------------------------------------------------------

Status CharacterDataManager::LoadCharactersData()
{
    return LoadItems(CharactersXML, "CharactersXML", InGameItem::ItemType::Character);
}

Status CharacterDataManager::LoadGlovesData() { return LoadItems(GlovesXML, "GlovesXML", InGameItem::ItemType::Glove); }

// Each call hands over the lists of both kinds, so loading the gloves after the characters gives
// the save data the two together.
Status CharacterDataManager::LoadItems(const TextAssetRef& asset, const char* setting, InGameItem::ItemType type)
{
    const Status status = ReadItems(asset, setting, type);
    if (!status)
    {
        engine::Log::Error(status.ErrorMessage());
    }
    HandOverCatalogue(); // the items read before a fault stay, and the save data sees them
    return status;
}

Status CharacterDataManager::ReadItems(const TextAssetRef& asset, const char* setting, InGameItem::ItemType type)
{
    if (!asset)
    {
        return Error{std::string(setting) + ": no text asset is set"};
    }
    const std::string where = std::string(setting) + " '" + asset->name + "'";
    auto parsed = engine::XmlDocument::Parse(asset->text, where);
    if (!parsed)
    {
        return Error{parsed.ErrorMessage()};
    }
    const XmlElement root = parsed.Value().Root();
    if (!root.Valid())
    {
        return Error{where + ": no root element after the XML declaration"};
    }
    size_t position = 0;
    for (const XmlElement& node : root.ChildElements())
    {
        // Counted before any check, so messages number the items from 1.
        ++position;
        const std::optional<std::string> id = node.Attribute("id");
        if (!id)
        {
            return Error{where + ": item " + std::to_string(position) + " <" + node.Name() +
                         "> has no \"id\" attribute"};
        }
        const ItemPlace place{where, "item " + std::to_string(position) + " \"" + *id + "\""};
        // The dictionary holds both kinds, so a glove may not reuse a character's id either. It is
        // not emptied between loads, which means that reading the same asset a second time stops
        // at its first item.
        if (inGameItemsDict.count(*id) != 0)
        {
            return Error{where + ": " + place.item + " repeats the id of an earlier item"};
        }
        auto item = std::make_shared<InGameItem>();
        item->_ID = *id;
        item->_ItemType = type;
        for (const XmlElement& e : node.ChildElements())
        {
            if (Status read = ReadItemField(*item, e, place); !read)
            {
                return read;
            }
        }
        // Reached only when the item's child elements were all read without a fault, so a
        // half-read item never enters the lists.
        AddItem(item);
    }
    return {};
}

// Files one shared item in several places that must stay in step: position i in the id list and in
// the item list of a kind is the same item, and the common dictionary knows every id in either
// list. The index queries and the badge pass rely on this.
void CharacterDataManager::AddItem(const ItemRef& item)
{
    if (item->_ItemType == InGameItem::ItemType::Character)
    {
        characterList.push_back(item);
        charactersDataDict[item->_ID] = item;
        characterIDS.push_back(item->_ID);
    }
    else
    {
        glovesList.push_back(item);
        glovesDataDict[item->_ID] = item;
        gloveIDS.push_back(item->_ID);
    }
    inGameItemsDict[item->_ID] = item;
}

// Keeps file order, since GameDataManager takes the first character as the default selection and
// unlocks it from the start. Gloves go over as ids alone, because only character records need a
// price and a base level.
ItemCatalogue CharacterDataManager::ToItemCatalogue() const
{
    ItemCatalogue catalogue;
    catalogue.itemIDs = GetAllItemIDS();
    for (const ItemRef& c : characterList)
    {
        catalogue.characters.push_back({c->_ID, c->_Cost, c->_BaseUpgLevel});
    }
    return catalogue;
}

void CharacterDataManager::HandOverCatalogue() const
{
    if (GameDataManager::isCreated())
    {
        GameDataManager::Instance()->SetItemCatalogue(ToItemCatalogue());
    }
}

engine::Result<CharacterDataManager::TextAssetRef> CharacterDataManager::ReadTextAsset(const std::string& path)
{
    auto bytes = engine::AtomicFile::Read(path);
    if (!bytes)
    {
        return Error{bytes.ErrorMessage()};
    }
    auto asset = std::make_shared<TextAsset>();
    asset->name = std::filesystem::path(path).stem().string();
    asset->text.assign(bytes.Value().begin(), bytes.Value().end());
    return TextAssetRef(std::move(asset));
}

// ---- queries ----------------------------------------------------------------------------------

CharacterDataManager::ItemRef CharacterDataManager::GetCharacterData(const std::string& cid) const
{
    return Lookup(charactersDataDict, cid);
}

CharacterDataManager::ItemRef CharacterDataManager::GetGloveData(const std::string& id) const
{
    return Lookup(glovesDataDict, id);
}

std::vector<std::string> CharacterDataManager::GetAllItemIDS() const
{
    std::vector<std::string> ids = characterIDS;
    ids.insert(ids.end(), gloveIDS.begin(), gloveIDS.end());
    return ids;
}

bool CharacterDataManager::IsCharacterUnlocked(const std::string& cid) const
{
    if (characterList.empty())
    {
        return false; // nothing to compare with: no character is unlocked
    }
    // Answered before the save data is asked, so the first character is open even when it has no
    // record yet.
    if (characterList.front()->_ID == cid)
    {
        return true;
    }
    std::shared_ptr<PlayerCharacterDataInfo> info = GameDataManager::Instance()->GetPlayerCharacterDataInfo(cid);
    return info && info->isUnlocked;
}

bool CharacterDataManager::IsCharacterUnlocked(int index) const
{
    // The range test has to come first, as the element access does no check of its own.
    return index >= 0 && index < GetTotalCharactersCount() && IsCharacterUnlocked(characterIDS[size_t(index)]);
}

bool CharacterDataManager::IsGloveUnlocked(const std::string& cid) const
{
    return !glovesList.empty() && glovesList.front()->_ID == cid;
}

bool CharacterDataManager::IsGloveUnlocked(int index) const
{
    return index >= 0 && index < GetTotalGlovesCount() && IsGloveUnlocked(gloveIDS[size_t(index)]);
}

bool CharacterDataManager::IsItemUnlocked(const std::string& id) const
{
    ItemRef item = Lookup(inGameItemsDict, id);
    if (!item)
    {
        return false;
    }
    return item->_ItemType == InGameItem::ItemType::Character ? IsCharacterUnlocked(id) : IsGloveUnlocked(id);
}

void CharacterDataManager::SetItemUnlocked(const std::string& id)
{
    ItemRef item = Lookup(inGameItemsDict, id);
    // The save data changes only an existing character record; for a character without one the
    // call has no effect.
    if (item && item->_ItemType == InGameItem::ItemType::Character)
    {
        GameDataManager::Instance()->SetCharacterUnlocked(id);
    }
}

int CharacterDataManager::GetIndexForCharacter(const std::string& cid) const { return IndexOf(characterIDS, cid); }

int CharacterDataManager::GetIndexForGlove(const std::string& gid) const { return IndexOf(gloveIDS, gid); }

std::string CharacterDataManager::GetCharacterIdForIndex(int index) const { return At(characterIDS, index); }

std::string CharacterDataManager::GetGloveIdForIndex(int index) const { return At(gloveIDS, index); }

// The first character counts without a record, so the result is at least 1 once a character is
// loaded.
int CharacterDataManager::GetUnlockedCharactersCount() const
{
    return static_cast<int>(std::count_if(characterIDS.begin(), characterIDS.end(),
                                          [this](const std::string& id) { return IsCharacterUnlocked(id); }));
}

// Ids are unique and only the first glove is unlocked, so this gives 1, or 0 without gloves.
int CharacterDataManager::GetUnlockedGlovesCount() const
{
    return static_cast<int>(
        std::count_if(gloveIDS.begin(), gloveIDS.end(), [this](const std::string& id) { return IsGloveUnlocked(id); }));
}

// An id the save data has no state for reads as Locked, so it is not reported as New.
NewItemStatus CharacterDataManager::StatusOf(const std::string& id) const
{
    return GameDataManager::Instance()->GetGameItemStatus(id);
}

bool CharacterDataManager::isNewItemAvailableToCheck() const
{
    const std::vector<std::string> ids = GetAllItemIDS();
    return std::any_of(ids.begin(), ids.end(),
                       [this](const std::string& id) { return StatusOf(id) == NewItemStatus::New; });
}

std::string CharacterDataManager::isNewCharacterAvailableToCheck() const
{
    for (const std::string& id : characterIDS)
    {
        if (StatusOf(id) == NewItemStatus::New)
        {
            return id;
        }
    }
    return "";
}

std::string CharacterDataManager::isNewGloveAvailableToCheck() const
{
    for (const std::string& id : gloveIDS)
    {
        if (StatusOf(id) == NewItemStatus::New)
        {
            return id;
        }
    }
    return "";
}

// ---- badge pass -------------------------------------------------------------------------------

CharacterDataManager::ItemList CharacterDataManager::CheckForNewItemStatus()
{
    GameDataManager* data = GameDataManager::Instance();
    ItemList found;
    // Every id listed has an entry in the dictionary because AddItem writes both, so the item
    // below needs no null test.
    for (const std::string& id : GetAllItemIDS())
    {
        const ItemRef item = Lookup(inGameItemsDict, id);
        // Free items go straight to Checked and are not reported by this pass. Every status call
        // also saves, so a pass over many items writes many times.
        if (item->_Cost == 0)
        {
            data->SetGameItemStatus(id, NewItemStatus::Checked);
            continue;
        }
        double reached = 0;
        switch (item->_CostType)
        {
        case InGameItem::CostType::Gems:
            reached = QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Gems);
            break;
        case InGameItem::CostType::Words:
            reached = GameStatistics::Instance()->GetStatValue(GameStatistics::WORDS_COLLECTED);
            break;
        case InGameItem::CostType::Score:
            reached = GameStatistics::Instance()->GetStatValue(GameStatistics::HIGHSCORE);
            break;
        // GetPlayerData applies the test level when one is set, so that level counts here as well.
        case InGameItem::CostType::Level: reached = data->GetPlayerData()->Level; break;
        }
        // Reaching the cost exactly is enough: a price of 500 gems passes with 500 and fails with
        // 499. An item still marked New passes again, so it is found on each run until it is set
        // to Checked or its cost is no longer covered.
        if (reached < item->_Cost || data->GetGameItemStatus(id) == NewItemStatus::Checked)
        {
            continue;
        }
        found.push_back(item);
        if (item->_CostType != InGameItem::CostType::Gems)
        {
            SetItemUnlocked(id); // a reached requirement unlocks; a gem price still has to be paid
        }
        data->SetGameItemStatus(id, NewItemStatus::New);
    }
    // Raised even when nothing was found, so listeners have to accept an empty list.
    onItemStatusChecked.Raise(found);
    return found;
}
