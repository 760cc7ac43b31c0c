/*
 * Builds the text from the inside out: small helpers turn scalars into JSON, Line and Obj join
 * such pieces into records, Map makes arrays of key and value pairs, and Document puts the
 * envelope around the finished value. The helpers pass each other ready JSON and insert it as it
 * stands, so free text has to go through Str first. Indent levels are handed down by the callers
 * and must match the nesting, as nothing is laid out again afterwards. The functions share no
 * state.
 */
#include "game/progress/records/NeutralJson.h"

#include "engine/io/Utf8.h"

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{

using Fields = std::initializer_list<std::pair<const char*, std::string>>;

void Indent(std::string& out, int ind) { out.append(size_t(2 * ind), ' '); }

// `name` is raw and gets quoted here, while `value` must already be JSON: a plain string passed as
// `value` would come out without quotes.
void Field(std::string& out, int ind, const char* name, const std::string& value, bool comma)
{
    Indent(out, ind);
    out += NeutralJson::Str(name);
    out += ": ";
    out += value;
    out += comma ? ",\n" : "\n";
}

// Multi-line object: one member per line.
std::string Obj(int ind, Fields fields)
{
    // The opening brace has no indent because it continues the caller's line; `ind` is the level
    // of the closing brace. With `ind` 1 the members start after four spaces and the brace after
    // two.
    std::string out = "{\n";
    size_t i = 0;
    for (const auto& [name, value] : fields)
    {
        // The count is raised before the comparison, so with three fields it reads 1, 2, 3 and
        // only the last goes without a comma, as JSON requires.
        Field(out, ind + 1, name, value, ++i < fields.size());
    }
    Indent(out, ind);
    return out + "}";
}

// One-line object (records with scalar members only).
std::string Line(Fields fields)
{
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : fields)
    {
        if (!first)
        {
            out += ", ";
        }
        first = false;
        out += NeutralJson::Str(name);
        out += ": ";
        out += value;
    }
    return out + "}";
}

std::string Int(int64_t v) { return std::to_string(v); }
std::string Bool(bool v) { return v ? "true" : "false"; }

// Writes an array of [key, value] pairs rather than a JSON object, which keeps the map's insertion
// order significant. A null map gives null and an empty one [], so the two stay distinct. `ind` is
// the level of the closing bracket: at 2, entries start after six spaces and the bracket after
// four. `value` must return finished JSON and receives the entry's own level.
template <class T, class F> std::string Map(const std::shared_ptr<StringMap<T>>& map, int ind, F value)
{
    if (!map)
    {
        return "null";
    }
    if (map->Empty())
    {
        return "[]";
    }
    std::string out = "[\n";
    size_t n = 0;
    for (const auto& [key, v] : *map)
    {
        Indent(out, ind + 1);
        out += "[" + NeutralJson::Str(key) + ", " + value(v, ind + 1) + "]";
        out += ++n < map->Size() ? ",\n" : "\n";
    }
    Indent(out, ind);
    return out + "]";
}

// A number without a name is printed bare, so 7 gives 7 and not a quoted string. Such values can
// occur because SaveDataCodec casts the stored int32 without a range check.
std::string Status(NewItemStatus s)
{
    switch (s)
    {
    case NewItemStatus::Locked: return "\"Locked\"";
    case NewItemStatus::New: return "\"New\"";
    case NewItemStatus::Checked: return "\"Checked\"";
    }
    return Int(int32_t(s));
}

// Falls back to the bare number for an unnamed value, as Status does.
std::string ItemType(QAVVirtualStorage::VirtualItemData::VirtualItemType t)
{
    using T = QAVVirtualStorage::VirtualItemData::VirtualItemType;
    switch (t)
    {
    case T::Consumable: return "\"Consumable\"";
    case T::NonConsumable: return "\"NonConsumable\"";
    }
    return Int(int32_t(t));
}

// Ticks are quoted because present-day dates have about 6.4e17 of them, beyond the 2^53 up to
// which a JSON reader using doubles keeps integers exact.
std::string Date(engine::nrbf::DateTime d)
{
    const char* kind = d.kind == engine::nrbf::DateTimeKind::Utc     ? "Utc"
                       : d.kind == engine::nrbf::DateTimeKind::Local ? "Local"
                                                                     : "Unspecified";
    return "{\"ticks\": \"" + std::to_string(d.ticks) + "\", \"kind\": \"" + kind + "\"}";
}

// `value` has to be laid out for level 1, so that its closing brace lines up with the "value"
// member.
std::string Document(const char* kind, const char* root, const std::string& value)
{
    std::string out = "{\n";
    Field(out, 1, "format", NeutralJson::Str("nrbf-neutral/1"), true);
    Field(out, 1, "kind", NeutralJson::Str(kind), true);
    Field(out, 1, "root", NeutralJson::Str(root), true);
    Field(out, 1, "value", value, false);
    return out + "}\n";
}

} // namespace

std::string NeutralJson::Str(std::string_view text)
{
    std::string out = "\"";
    auto unit = [&](uint32_t u)
    {
        if (u == '"')
        {
            out += "\\\"";
        }
        else if (u == '\\')
        {
            out += "\\\\";
        }
        else if (u >= 0x20 && u < 0x7F)
        {
            out += char(u);
        }
        else
        {
            char buf[16]; // room for any 32-bit value
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        }
    };
    for (size_t i = 0; i < text.size();)
    {
        const engine::utf8::Decoded d = engine::utf8::DecodeAt(text, i); // broken: U+FFFD
        uint32_t cp = d.codePoint;
        i += d.length;
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        }
        else
        {
            unit(cp);
        }
    }
    return out + "\"";
}

// Renders each member to text first and joins them at the end. Member order is part of the output,
// so reordering a list here changes the text that gets compared.
std::string NeutralJson::Save(const SaveData& s)
{
    int ind = 1;
    std::string stats = Map(s.GameStats, ind + 1,
                            [](const std::shared_ptr<GameStat>& st, int) -> std::string
                            {
                                if (!st)
                                {
                                    return "null";
                                }
                                return Line({{"statID", Str(st->ID())},
                                             {"statDescr", Str(st->Description())},
                                             {"statCount", Int(st->Count())},
                                             {"statIconID", Str(st->IconID())},
                                             {"isVisible", Bool(st->IsVisible())}});
                            });
    std::string words = "null";
    if (const auto& w = s.pickupWordsData)
    {
        words = Line({{"currentWordIndex", Int(w->currentWordIndex)},
                      {"lastPickedLetterIndex", Int(w->lastPickedLetterIndex)},
                      {"lastCompletedWordIndex", Int(w->lastCompletedWordIndex)}});
    }
    std::string status = Map(s.gameItemsNewStatusMap, ind + 1, [](NewItemStatus st, int) { return Status(st); });
    std::string chars = "null";
    if (const auto& c = s.playerCharacterData)
    {
        // InfoDict sits one level deeper than the maps directly under the root, hence `ind + 2`:
        // its closing bracket must align with the members of this object.
        chars =
            Obj(ind + 1,
                {{"CurrSelected", c->CurrSelected ? Str(*c->CurrSelected) : std::string("null")},
                 {"InfoDict",
                  Map(c->InfoDict, ind + 2,
                      [](const std::shared_ptr<PlayerCharacterDataInfo>& i, int) -> std::string
                      {
                          if (!i)
                          {
                              return "null";
                          }
                          return Line({{"isUnlocked", Bool(i->isUnlocked)}, {"upgradeLevel", Int(i->upgradeLevel)}});
                      })}});
    }
    std::string player = "null";
    if (const auto& p = s.playerData)
    {
        // An absent list stays null, an empty one becomes [], and the ids 4 and 7 give [4, 7].
        std::string ids = "null";
        if (p->availableLevelIDS)
        {
            ids = "[";
            for (size_t i = 0; i < p->availableLevelIDS->size(); ++i)
            {
                ids += (i > 0 ? ", " : "") + Int((*p->availableLevelIDS)[i]);
            }
            ids += "]";
        }
        player =
            Obj(ind + 1,
                {{"Level", Int(p->Level)}, {"CurrLevelFails", Int(p->CurrLevelFails)}, {"availableLevelIDS", ids}});
    }
    std::string upgrades = "null";
    if (const auto& u = s.upgradesData)
    {
        upgrades = Obj(ind + 1, {{"CharactersStartLevel", Int(u->CharactersStartLevel)},
                                 {"RocketCapacityLevel", Int(u->RocketCapacityLevel)},
                                 {"EarningsLevel", Int(u->EarningsLevel)},
                                 {"LastOfflineStamp", Date(u->LastOfflineStamp)}});
    }
    std::string value = Obj(ind, {{"GameStats", stats},
                                  {"pickupWordsData", words},
                                  {"gameItemsNewStatusMap", status},
                                  {"playerCharacterData", chars},
                                  {"playerData", player},
                                  {"upgradesData", upgrades}});
    return Document("save", "SaveData", value);
}

std::string NeutralJson::VirtualStorage(const QAVVirtualStorage::VirtualStorageData& data)
{
    // Level 2 is where the Obj(1, ...) call below places its "items" member.
    std::string items = Map(data.items, 2,
                            [](const std::shared_ptr<QAVVirtualStorage::VirtualItemData>& v, int) -> std::string
                            {
                                if (!v)
                                {
                                    return "null";
                                }
                                return Line({{"_itemID", Str(v->_itemID)},
                                             {"_balance", Int(v->_balance)},
                                             {"Name", Str(v->Name)},
                                             {"Description", Str(v->Description)},
                                             {"ItemType", ItemType(v->ItemType)},
                                             {"OptionalIconID", Str(v->OptionalIconID)}});
                            });
    return Document("vs", "QAVVirtualStorage.VirtualStorageData", Obj(1, {{"items", items}}));
}
