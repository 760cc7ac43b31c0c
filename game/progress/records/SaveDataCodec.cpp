/*
 * Converts between SaveData and the object graph, and through the engine's reader and writer to
 * bytes. One table per record names its members, and both directions address them by position in
 * that table. Reading starts at FromGraph, which hands each root member to its own reader and
 * collects failures as text instead of stopping, so one bad record does not cost the others.
 * Writing runs from the leaves up, because a parent record is built from the finished values of
 * its members. Null references are kept as null both ways.
 */
#include "game/progress/records/SaveDataCodec.h"

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/progress/records/FrameworkForms.h"

using engine::Error;
using engine::Result;
using engine::nrbf::Graph;
using engine::nrbf::kNoObject;
using engine::nrbf::ObjectIndex;
using engine::nrbf::Value;
using records_detail::FormReader;
using records_detail::GraphBuilder;

namespace
{

using records_detail::Field;
using records_detail::FieldForm;
using records_detail::Members;
using records_detail::Path;
using records_detail::RecordFields;

// ---- the records' members, each named once ------------------------------------------------

constexpr Field kGameStatFields[] = {{"statID", FieldForm::String},
                                     {"statDescr", FieldForm::String},
                                     {"statCount", FieldForm::Int32},
                                     {"statIconID", FieldForm::String},
                                     {"isVisible", FieldForm::Bool}};
// A member's position in its table is its field number. ReadStat asks for statCount as field 2 and
// WriteStat passes the count third, so reordering or inserting a row means changing both functions
// as well.
constexpr RecordFields kGameStat{"GameStat", kGameStatFields};

constexpr Field kWordsFields[] = {{"currentWordIndex", FieldForm::Int32},
                                  {"lastPickedLetterIndex", FieldForm::Int32},
                                  {"lastCompletedWordIndex", FieldForm::Int32}};
constexpr RecordFields kWords{"PickupWordsData", kWordsFields};

// The optional list in row 2 has no accessor taking a field number, so ReadPlayer fetches the raw
// member and converts it separately.
constexpr Field kPlayerFields[] = {
    {"Level", FieldForm::Int32}, {"CurrLevelFails", FieldForm::Int32}, {"availableLevelIDS", FieldForm::ListInt32}};
constexpr RecordFields kPlayer{"PlayerData", kPlayerFields};

constexpr Field kUpgradesFields[] = {{"CharactersStartLevel", FieldForm::Int32},
                                     {"RocketCapacityLevel", FieldForm::Int32},
                                     {"EarningsLevel", FieldForm::Int32},
                                     {"LastOfflineStamp", FieldForm::Date}};
constexpr RecordFields kUpgrades{"GameUpgradesData", kUpgradesFields};

constexpr Field kInfoFields[] = {{"isUnlocked", FieldForm::Bool}, {"upgradeLevel", FieldForm::Int32}};
constexpr RecordFields kInfo{"PlayerCharacterDataInfo", kInfoFields};

// The third column names the class of the map's values, here the same class that ToGraph gives to
// WriteMap for this dictionary.
constexpr Field kCharactersFields[] = {{"CurrSelected", FieldForm::String},
                                       {"InfoDict", FieldForm::Map, "PlayerCharacterDataInfo"}};
constexpr RecordFields kCharacters{"PlayerCharacterData", kCharactersFields};

// Shared by the kSaveFields row, the enum check when reading and the enum records when writing, so
// all three agree on the class name.
constexpr const char* kItemStatusClass = "NewItemStatus";

// These positions are the numbers passed to `member` and `at` in FromGraph, and the order of the
// values in ToGraph's final Record call. For a map the third column is the class of its values,
// for a record the class of the record itself.
constexpr Field kSaveFields[] = {{"GameStats", FieldForm::Map, "GameStat"},
                                 {"pickupWordsData", FieldForm::Record, "PickupWordsData"},
                                 {"gameItemsNewStatusMap", FieldForm::Map, kItemStatusClass},
                                 {"playerCharacterData", FieldForm::Record, "PlayerCharacterData"},
                                 {"playerData", FieldForm::Record, "PlayerData"},
                                 {"upgradesData", FieldForm::Record, "GameUpgradesData"}};
constexpr RecordFields kSave{SaveDataCodec::kRootClass, kSaveFields};

// ---- reading -------------------------------------------------------------------------------

// Each reader maps one record; a failing member fails the record, with the member's path
// (ENGINE_TRY_ASSIGN returns the member's error).

template <class T> using Ptr = std::shared_ptr<T>;

// Has three outcomes, as do the other record readers: a filled record, an empty pointer for a null
// reference, or an error. Null counts as success, so a map entry holding null is kept with a null
// value and not reported as dropped.
Result<Ptr<GameStat>> ReadStat(const FormReader& r, const Value& v, const Path& path)
{
    Members m;
    ENGINE_TRY_ASSIGN(m, r.Record(v, kGameStat, path));
    if (m.object == kNoObject)
    {
        return Ptr<GameStat>();
    }
    // GameStat is built in one go from all its values, so they are gathered in locals first and no
    // stat exists until every member has been read.
    std::string id, descr, icon;
    int32_t count = 0;
    bool visible = false;
    ENGINE_TRY_ASSIGN(id, r.String(m, 0, path));
    ENGINE_TRY_ASSIGN(descr, r.String(m, 1, path));
    ENGINE_TRY_ASSIGN(count, r.Int32(m, 2, path));
    ENGINE_TRY_ASSIGN(icon, r.String(m, 3, path));
    ENGINE_TRY_ASSIGN(visible, r.Bool(m, 4, path));
    return std::make_shared<GameStat>(std::move(id), std::move(descr), count, std::move(icon), visible);
}

Result<Ptr<PickupWordsData>> ReadWords(const FormReader& r, const Value& v, const Path& path)
{
    Members m;
    ENGINE_TRY_ASSIGN(m, r.Record(v, kWords, path));
    if (m.object == kNoObject)
    {
        return Ptr<PickupWordsData>();
    }
    // A failure below returns before `w` is handed out, so callers never see a record in which
    // some indexes were read and others still hold their defaults.
    auto w = std::make_shared<PickupWordsData>();
    ENGINE_TRY_ASSIGN(w->currentWordIndex, r.Int32(m, 0, path));
    ENGINE_TRY_ASSIGN(w->lastPickedLetterIndex, r.Int32(m, 1, path));
    ENGINE_TRY_ASSIGN(w->lastCompletedWordIndex, r.Int32(m, 2, path));
    return w;
}

Result<Ptr<PlayerData>> ReadPlayer(const FormReader& r, const Value& v, const Path& path)
{
    Members m;
    ENGINE_TRY_ASSIGN(m, r.Record(v, kPlayer, path));
    if (m.object == kNoObject)
    {
        return Ptr<PlayerData>();
    }
    auto p = std::make_shared<PlayerData>();
    ENGINE_TRY_ASSIGN(p->Level, r.Int32(m, 0, path));
    ENGINE_TRY_ASSIGN(p->CurrLevelFails, r.Int32(m, 1, path));
    // Fetching the member and converting it are separate steps with separate errors: the first
    // covers the member itself, the second its contents, for which the path is extended by the
    // member's name.
    const Value* list = nullptr;
    ENGINE_TRY_ASSIGN(list, r.Member(m, 2, path));
    ENGINE_TRY_ASSIGN(p->availableLevelIDS, r.ListInt32(*list, path.Member(kPlayerFields[2].name)));
    return p;
}

Result<Ptr<GameUpgradesData>> ReadUpgrades(const FormReader& r, const Value& v, const Path& path)
{
    Members m;
    ENGINE_TRY_ASSIGN(m, r.Record(v, kUpgrades, path));
    if (m.object == kNoObject)
    {
        return Ptr<GameUpgradesData>();
    }
    // Every member given, so the default stamp (which asks for the time zone) is never made.
    GameUpgradesData u{0, 0, 0, {}};
    ENGINE_TRY_ASSIGN(u.CharactersStartLevel, r.Int32(m, 0, path));
    ENGINE_TRY_ASSIGN(u.RocketCapacityLevel, r.Int32(m, 1, path));
    ENGINE_TRY_ASSIGN(u.EarningsLevel, r.Int32(m, 2, path));
    ENGINE_TRY_ASSIGN(u.LastOfflineStamp, r.Date(m, 3, path));
    // Copying `u` matters here too: a make_shared without arguments would run the default member
    // initializers and with them DefaultOfflineStamp.
    return std::make_shared<GameUpgradesData>(u);
}

Result<Ptr<PlayerCharacterDataInfo>> ReadInfo(const FormReader& r, const Value& v, const Path& path)
{
    Members m;
    ENGINE_TRY_ASSIGN(m, r.Record(v, kInfo, path));
    if (m.object == kNoObject)
    {
        return Ptr<PlayerCharacterDataInfo>();
    }
    auto i = std::make_shared<PlayerCharacterDataInfo>();
    ENGINE_TRY_ASSIGN(i->isUnlocked, r.Bool(m, 0, path));
    ENGINE_TRY_ASSIGN(i->upgradeLevel, r.Int32(m, 1, path));
    return i;
}

// Reads a map member; entries whose value does not map are dropped one by one.
template <class T, class F>
Result<Ptr<StringMap<T>>> ReadMap(const FormReader& r, const Value& v, const Path& path,
                                  std::vector<std::string>& dropped, F readValue)
{
    // No value means the member was null, which yields a null map; an empty list yields an empty
    // map. The keys are only views, and Append copies them into strings the map owns.
    std::optional<std::vector<std::pair<std::string_view, Value>>> entries;
    // FormReader::Map also receives `dropped` and can add lines of its own, whereas an error from
    // it fails the whole map.
    ENGINE_TRY_ASSIGN(entries, r.Map(v, path, dropped));
    if (!entries)
    {
        return Ptr<StringMap<T>>();
    }
    auto map = std::make_shared<StringMap<T>>();
    map->Reserve(entries->size());
    for (auto& [key, value] : *entries)
    {
        Result<T> item = readValue(value, path.Entry(key));
        // Only this entry is lost. With three entries of which the second is bad, the map ends up
        // with two, in their old order, and `dropped` gains one line.
        if (!item)
        {
            dropped.push_back(item.ErrorMessage());
            continue;
        }
        map->Append(key, item.Take()); // FormReader::Map left out repeated keys
    }
    return map;
}

// Losses differ by place: a bad entry in InfoDict costs only that character and is noted in
// `dropped`, while a bad CurrSelected, or an InfoDict that cannot be read as a map, fails the
// whole record.
Result<Ptr<PlayerCharacterData>> ReadCharacters(const FormReader& r, const Value& v, const Path& path,
                                                std::vector<std::string>& dropped)
{
    Members m;
    ENGINE_TRY_ASSIGN(m, r.Record(v, kCharacters, path));
    if (m.object == kNoObject)
    {
        return Ptr<PlayerCharacterData>();
    }
    auto c = std::make_shared<PlayerCharacterData>();
    // Keeps null apart from an empty string, since null means that no character has been chosen.
    ENGINE_TRY_ASSIGN(c->CurrSelected, r.OptionalString(m, 0, path));
    const Value* dict = nullptr;
    ENGINE_TRY_ASSIGN(dict, r.Member(m, 1, path));
    ENGINE_TRY_ASSIGN(c->InfoDict, (ReadMap<Ptr<PlayerCharacterDataInfo>>(
                                       r, *dict, path.Member(kCharactersFields[1].name), dropped,
                                       [&](const Value& e, const Path& p) { return ReadInfo(r, e, p); })));
    return c;
}

// ---- writing -------------------------------------------------------------------------------

Value WriteStat(GraphBuilder& b, const Ptr<GameStat>& s)
{
    // A default Value stands for the null reference, here and throughout the writing code.
    if (!s)
    {
        return {};
    }
    Value id = b.String(s->ID());
    Value descr = b.String(s->Description());
    Value icon = b.String(s->IconID());
    return b.Record(kGameStat, {id, descr, Value::Int32(s->Count()), icon, Value::Bool(s->IsVisible())});
}

// Mirrors ReadMap: a null map becomes a null reference and an empty map an empty dictionary.
// `write` turns one map value into a graph value.
template <class T, class F>
Value WriteMap(GraphBuilder& b, const Ptr<StringMap<T>>& map, std::string_view valueClass, F write)
{
    if (!map)
    {
        return {};
    }
    // Holds pointers to the keys inside `map`, so the map must not change before Dictionary
    // returns. The loop has to bind by reference for the same reason: a copied entry would leave
    // its pointer dangling.
    std::vector<std::pair<const std::string*, Value>> entries;
    entries.reserve(map->Size());
    for (const auto& [key, value] : *map)
    {
        entries.emplace_back(&key, write(value));
    }
    return b.Dictionary(valueClass, entries);
}

} // namespace

Result<PartialRead<SaveData>> SaveDataCodec::FromGraph(const Graph& graph)
{
    FormReader r(graph);
    ObjectIndex root = graph.Root();
    // The order of the tests matters: the index must be valid before Get uses it, and the object
    // must be a class record before ClassOf is asked for its name.
    if (root == kNoObject || graph.Get(root).kind != engine::nrbf::ObjectKind::Class ||
        graph.ClassOf(root).name != kRootClass)
    {
        return Error{std::string("the root is ") + (root == kNoObject ? "missing" : r.Describe(Value::Ref(root))) +
                     ", not a SaveData record"};
    }
    PartialRead<SaveData> out;
    auto& dropped = out.dropped;
    SaveData& s = out.data;
    const Path top(kRootClass);
    // Taken without a check of its own; it rests on the test above that the root is a SaveData
    // record, so that test has to stay ahead of it.
    const Members members = r.Record(Value::Ref(root), kSave, top).Take();
    // Notes a member that cannot be fetched and returns null, on which the caller skips it.
    // ENGINE_TRY_ASSIGN would end the whole read here and lose the remaining records.
    auto member = [&](size_t field) -> const Value*
    {
        Result<const Value*> m = r.Member(members, field, top);
        if (!m)
        {
            dropped.push_back(m.ErrorMessage());
            return nullptr;
        }
        return m.Value();
    };
    // On failure the target is left untouched, which means null, because `out` starts with empty
    // pointers. The reason goes to `dropped` and the next member is still read.
    auto keep = [&](auto& target, auto result)
    {
        if (!result)
        {
            dropped.push_back(result.ErrorMessage());
            return;
        }
        target = result.Take();
    };
    auto at = [&](size_t field) { return top.Member(kSaveFields[field].name); };
    if (const Value* v = member(0))
    {
        keep(s.GameStats, ReadMap<Ptr<GameStat>>(r, *v, at(0), dropped,
                                                 [&](const Value& e, const Path& p) { return ReadStat(r, e, p); }));
    }
    if (const Value* v = member(1))
    {
        keep(s.pickupWordsData, ReadWords(r, *v, at(1)));
    }
    if (const Value* v = member(2))
    {
        // The stored number is cast without a range check. A status of 7 therefore survives
        // reading, and ToGraph writes 7 back instead of losing the entry.
        keep(s.gameItemsNewStatusMap, ReadMap<NewItemStatus>(r, *v, at(2), dropped,
                                                             [&](const Value& e, const Path& p) -> Result<NewItemStatus>
                                                             {
                                                                 Result<int32_t> n = r.Enum(e, kItemStatusClass, p);
                                                                 if (!n)
                                                                 {
                                                                     // The error has to be wrapped again because a Result
                                                                     // of int32_t is a different type from a Result of
                                                                     // NewItemStatus.
                                                                     return Error{n.ErrorMessage()};
                                                                 }
                                                                 return NewItemStatus(n.Value());
                                                             }));
    }
    if (const Value* v = member(3))
    {
        // `dropped` is passed along because this record contains a map; lines for single
        // characters can thus be added even when the record as a whole is kept.
        keep(s.playerCharacterData, ReadCharacters(r, *v, at(3), dropped));
    }
    if (const Value* v = member(4))
    {
        keep(s.playerData, ReadPlayer(r, *v, at(4)));
    }
    if (const Value* v = member(5))
    {
        keep(s.upgradesData, ReadUpgrades(r, *v, at(5)));
    }
    return out;
}

Result<PartialRead<SaveData>> SaveDataCodec::ReadPartial(std::span<const uint8_t> bytes)
{
    Result<Graph> graph = engine::nrbf::NrbfReader::Decode(bytes);
    if (!graph)
    {
        return Error{graph.ErrorMessage()};
    }
    // The decoded graph dies when this function returns, so the records must own everything they
    // keep, including their strings.
    return FromGraph(graph.Value());
}

// Uses the same path as the tolerant read and then turns any dropped line into an error, so the
// two reads cannot disagree on what counts as a bad record.
Result<SaveData> SaveDataCodec::Read(std::span<const uint8_t> bytes) { return RequireComplete(ReadPartial(bytes)); }

// Leaves `save` unchanged. Each optional part starts as a null Value and is replaced only when its
// record exists, so a missing record is written as a null member and the member list keeps its
// full length.
Graph SaveDataCodec::ToGraph(const SaveData& save, const std::string& library)
{
    GraphBuilder b(library);
    b.GetGraph().Reserve(96, 192);
    Value stats =
        WriteMap(b, save.GameStats, kGameStat.className, [&](const Ptr<GameStat>& s) { return WriteStat(b, s); });
    Value words;
    if (const auto& w = save.pickupWordsData)
    {
        words = b.Record(kWords, {Value::Int32(w->currentWordIndex), Value::Int32(w->lastPickedLetterIndex),
                                  Value::Int32(w->lastCompletedWordIndex)});
    }
    Value status = WriteMap(b, save.gameItemsNewStatusMap, kItemStatusClass,
                            [&](NewItemStatus st) { return b.Enum(kItemStatusClass, int32_t(st)); });
    Value chars;
    if (const auto& c = save.playerCharacterData)
    {
        // An empty but present id is written as a string; only an absent one becomes null,
        // matching OptionalString on the reading side.
        Value selected = c->CurrSelected ? b.String(*c->CurrSelected) : Value();
        Value info = WriteMap(b, c->InfoDict, kInfo.className,
                              [&](const Ptr<PlayerCharacterDataInfo>& i)
                              {
                                  if (!i)
                                  {
                                      return Value();
                                  }
                                  return b.Record(kInfo, {Value::Bool(i->isUnlocked), Value::Int32(i->upgradeLevel)});
                              });
        chars = b.Record(kCharacters, {selected, info});
    }
    Value player;
    if (const auto& p = save.playerData)
    {
        // Receives the optional itself and not its contents, so the difference between an absent
        // list and an empty one reaches the builder.
        Value list = b.ListInt32(p->availableLevelIDS);
        player = b.Record(kPlayer, {Value::Int32(p->Level), Value::Int32(p->CurrLevelFails), list});
    }
    Value upgrades;
    if (const auto& u = save.upgradesData)
    {
        upgrades = b.Record(kUpgrades, {Value::Int32(u->CharactersStartLevel), Value::Int32(u->RocketCapacityLevel),
                                        Value::Int32(u->EarningsLevel), Value::Date(u->LastOfflineStamp)});
    }
    // Must come last, since it takes the finished values of all six members, in the order of
    // kSaveFields.
    Value root = b.Record(kSave, {stats, words, status, chars, player, upgrades});
    b.GetGraph().SetRoot(root.Object());
    // GetGraph returns a reference into `b`, not a local variable, so the move has to be spelled
    // out to avoid copying the graph. The builder is not used after this.
    return std::move(b.GetGraph());
}

// Encoding is the only step here that reports failure; its error goes to the caller as it is.
Result<std::vector<uint8_t>> SaveDataCodec::Write(const SaveData& save, const std::string& library)
{
    return engine::nrbf::NrbfWriter::Encode(ToGraph(save, library));
}
