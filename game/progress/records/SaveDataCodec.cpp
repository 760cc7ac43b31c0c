#include "game/progress/records/SaveDataCodec.h"

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/progress/records/FrameworkForms.h"

using engine::Error;
using engine::Result;
using engine::nrbf::BinaryType;
using engine::nrbf::Graph;
using engine::nrbf::kNoObject;
using engine::nrbf::ObjectIndex;
using engine::nrbf::PrimitiveType;
using engine::nrbf::TypeRef;
using engine::nrbf::Value;
using records_detail::EntryPath;
using records_detail::FormReader;
using records_detail::GraphBuilder;

namespace
{

TypeRef Int32Type() { return {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}; }
TypeRef BoolType() { return {BinaryType::Primitive, PrimitiveType::Boolean, {}, {}}; }
TypeRef StringType() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
TypeRef SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}}; }

// ---- reading -------------------------------------------------------------------------------

// Each reader maps one record; a failing member fails the record, with the member's path
// (ENGINE_TRY_ASSIGN returns the member's error).

template <class T> using Ptr = std::shared_ptr<T>;

Result<Ptr<GameStat>> ReadStat(const FormReader& r, const Value& v, const std::string& path)
{
    ObjectIndex obj = kNoObject;
    ENGINE_TRY_ASSIGN(obj, r.Record(v, "GameStat", path));
    if (obj == kNoObject)
    {
        return Ptr<GameStat>();
    }
    std::string id, descr, icon;
    int32_t count = 0;
    bool visible = false;
    ENGINE_TRY_ASSIGN(id, r.String(obj, "statID", path));
    ENGINE_TRY_ASSIGN(descr, r.String(obj, "statDescr", path));
    ENGINE_TRY_ASSIGN(count, r.Int32(obj, "statCount", path));
    ENGINE_TRY_ASSIGN(icon, r.String(obj, "statIconID", path));
    ENGINE_TRY_ASSIGN(visible, r.Bool(obj, "isVisible", path));
    return std::make_shared<GameStat>(std::move(id), std::move(descr), count, std::move(icon), visible);
}

Result<Ptr<PickupWordsData>> ReadWords(const FormReader& r, const Value& v, const std::string& path)
{
    ObjectIndex obj = kNoObject;
    ENGINE_TRY_ASSIGN(obj, r.Record(v, "PickupWordsData", path));
    if (obj == kNoObject)
    {
        return Ptr<PickupWordsData>();
    }
    auto w = std::make_shared<PickupWordsData>();
    ENGINE_TRY_ASSIGN(w->currentWordIndex, r.Int32(obj, "currentWordIndex", path));
    ENGINE_TRY_ASSIGN(w->lastPickedLetterIndex, r.Int32(obj, "lastPickedLetterIndex", path));
    ENGINE_TRY_ASSIGN(w->lastCompletedWordIndex, r.Int32(obj, "lastCompletedWordIndex", path));
    return w;
}

Result<Ptr<PlayerData>> ReadPlayer(const FormReader& r, const Value& v, const std::string& path)
{
    ObjectIndex obj = kNoObject;
    ENGINE_TRY_ASSIGN(obj, r.Record(v, "PlayerData", path));
    if (obj == kNoObject)
    {
        return Ptr<PlayerData>();
    }
    auto p = std::make_shared<PlayerData>();
    ENGINE_TRY_ASSIGN(p->Level, r.Int32(obj, "Level", path));
    ENGINE_TRY_ASSIGN(p->CurrLevelFails, r.Int32(obj, "CurrLevelFails", path));
    const Value* list = nullptr;
    ENGINE_TRY_ASSIGN(list, r.Member(obj, "availableLevelIDS", path));
    ENGINE_TRY_ASSIGN(p->availableLevelIDS, r.ListInt32(*list, path + ".availableLevelIDS"));
    return p;
}

Result<Ptr<GameUpgradesData>> ReadUpgrades(const FormReader& r, const Value& v, const std::string& path)
{
    ObjectIndex obj = kNoObject;
    ENGINE_TRY_ASSIGN(obj, r.Record(v, "GameUpgradesData", path));
    if (obj == kNoObject)
    {
        return Ptr<GameUpgradesData>();
    }
    auto u = std::make_shared<GameUpgradesData>();
    ENGINE_TRY_ASSIGN(u->CharactersStartLevel, r.Int32(obj, "CharactersStartLevel", path));
    ENGINE_TRY_ASSIGN(u->RocketCapacityLevel, r.Int32(obj, "RocketCapacityLevel", path));
    ENGINE_TRY_ASSIGN(u->EarningsLevel, r.Int32(obj, "EarningsLevel", path));
    ENGINE_TRY_ASSIGN(u->LastOfflineStamp, r.Date(obj, "LastOfflineStamp", path));
    return u;
}

Result<Ptr<PlayerCharacterDataInfo>> ReadInfo(const FormReader& r, const Value& v, const std::string& path)
{
    ObjectIndex obj = kNoObject;
    ENGINE_TRY_ASSIGN(obj, r.Record(v, "PlayerCharacterDataInfo", path));
    if (obj == kNoObject)
    {
        return Ptr<PlayerCharacterDataInfo>();
    }
    auto i = std::make_shared<PlayerCharacterDataInfo>();
    ENGINE_TRY_ASSIGN(i->isUnlocked, r.Bool(obj, "isUnlocked", path));
    ENGINE_TRY_ASSIGN(i->upgradeLevel, r.Int32(obj, "upgradeLevel", path));
    return i;
}

// Reads a map member; entries whose value does not map are dropped one by one.
template <class T, class F>
Result<Ptr<StringMap<T>>> ReadMap(const FormReader& r, const Value& v, const std::string& path,
                                  std::vector<std::string>& dropped, F readValue)
{
    std::optional<std::vector<std::pair<std::string, Value>>> entries;
    ENGINE_TRY_ASSIGN(entries, r.Map(v, path, dropped));
    if (!entries)
    {
        return Ptr<StringMap<T>>();
    }
    auto map = std::make_shared<StringMap<T>>();
    for (auto& [key, value] : *entries)
    {
        Result<T> item = readValue(value, EntryPath(path, key));
        if (!item)
        {
            dropped.push_back(item.ErrorMessage());
            continue;
        }
        map->Set(key, item.Take());
    }
    return map;
}

Result<Ptr<PlayerCharacterData>> ReadCharacters(const FormReader& r, const Value& v, const std::string& path,
                                                std::vector<std::string>& dropped)
{
    ObjectIndex obj = kNoObject;
    ENGINE_TRY_ASSIGN(obj, r.Record(v, "PlayerCharacterData", path));
    if (obj == kNoObject)
    {
        return Ptr<PlayerCharacterData>();
    }
    auto c = std::make_shared<PlayerCharacterData>();
    ENGINE_TRY_ASSIGN(c->CurrSelected, r.OptionalString(obj, "CurrSelected", path));
    const Value* dict = nullptr;
    ENGINE_TRY_ASSIGN(dict, r.Member(obj, "InfoDict", path));
    ENGINE_TRY_ASSIGN(c->InfoDict, (ReadMap<Ptr<PlayerCharacterDataInfo>>(r, *dict, path + ".InfoDict", dropped,
                                                                          [&](const Value& e, const std::string& p)
                                                                          { return ReadInfo(r, e, p); })));
    return c;
}

// ---- writing -------------------------------------------------------------------------------

Value WriteStat(GraphBuilder& b, const Ptr<GameStat>& s)
{
    if (!s)
    {
        return {};
    }
    auto cls = b.RecordClass("GameStat",
                             []
                             {
                                 return std::vector<std::pair<std::string, TypeRef>>{{"statID", StringType()},
                                                                                     {"statDescr", StringType()},
                                                                                     {"statCount", Int32Type()},
                                                                                     {"statIconID", StringType()},
                                                                                     {"isVisible", BoolType()}};
                             });
    Value id = b.String(s->ID());
    Value descr = b.String(s->Description());
    Value icon = b.String(s->IconID());
    ObjectIndex obj = b.GetGraph().AddClassObject(cls);
    auto m = b.GetGraph().Values(obj);
    m[0] = id;
    m[1] = descr;
    m[2] = Value::Int32(s->Count());
    m[3] = icon;
    m[4] = Value::Bool(s->IsVisible());
    return Value::Ref(obj);
}

template <class T, class F>
Value WriteMap(GraphBuilder& b, const Ptr<StringMap<T>>& map, const char* valueClass, F write)
{
    if (!map)
    {
        return {};
    }
    std::vector<std::pair<const std::string*, Value>> entries;
    entries.reserve(map->Size());
    for (const auto& [key, value] : *map)
    {
        entries.emplace_back(&key, write(value));
    }
    return b.Dictionary(valueClass, b.ClassType(valueClass), entries);
}

Value WriteRecord(GraphBuilder& b, const std::string& name, std::vector<std::pair<std::string, TypeRef>> members,
                  const std::vector<Value>& values)
{
    auto cls = b.RecordClass(name, [&] { return std::move(members); });
    ObjectIndex obj = b.GetGraph().AddClassObject(cls);
    auto m = b.GetGraph().Values(obj);
    for (size_t i = 0; i < values.size(); ++i)
    {
        m[i] = values[i];
    }
    return Value::Ref(obj);
}

} // namespace

Result<PartialRead<SaveData>> SaveDataCodec::FromGraph(const Graph& graph)
{
    FormReader r(graph);
    ObjectIndex root = graph.Root();
    if (root == kNoObject || graph.Get(root).kind != engine::nrbf::ObjectKind::Class ||
        graph.ClassOf(root).name != kRootClass)
    {
        return Error{std::string("the root is ") + (root == kNoObject ? "missing" : r.Describe(Value::Ref(root))) +
                     ", not a SaveData record"};
    }
    PartialRead<SaveData> out;
    auto& dropped = out.dropped;
    SaveData& s = out.data;
    auto member = [&](const char* name) -> const Value*
    {
        Result<const Value*> m = r.Member(root, name, "SaveData");
        if (!m)
        {
            dropped.push_back(m.ErrorMessage());
            return nullptr;
        }
        return m.Value();
    };
    auto keep = [&](auto& target, auto result)
    {
        if (!result)
        {
            dropped.push_back(result.ErrorMessage());
            return;
        }
        target = result.Take();
    };
    if (const Value* v = member("GameStats"))
    {
        keep(s.GameStats,
             ReadMap<Ptr<GameStat>>(r, *v, "SaveData.GameStats", dropped,
                                    [&](const Value& e, const std::string& p) { return ReadStat(r, e, p); }));
    }
    if (const Value* v = member("pickupWordsData"))
    {
        keep(s.pickupWordsData, ReadWords(r, *v, "SaveData.pickupWordsData"));
    }
    if (const Value* v = member("gameItemsNewStatusMap"))
    {
        keep(s.gameItemsNewStatusMap,
             ReadMap<NewItemStatus>(r, *v, "SaveData.gameItemsNewStatusMap", dropped,
                                    [&](const Value& e, const std::string& p) -> Result<NewItemStatus>
                                    {
                                        Result<int32_t> n = r.Enum(e, "NewItemStatus", p);
                                        if (!n)
                                        {
                                            return Error{n.ErrorMessage()};
                                        }
                                        return NewItemStatus(n.Value());
                                    }));
    }
    if (const Value* v = member("playerCharacterData"))
    {
        keep(s.playerCharacterData, ReadCharacters(r, *v, "SaveData.playerCharacterData", dropped));
    }
    if (const Value* v = member("playerData"))
    {
        keep(s.playerData, ReadPlayer(r, *v, "SaveData.playerData"));
    }
    if (const Value* v = member("upgradesData"))
    {
        keep(s.upgradesData, ReadUpgrades(r, *v, "SaveData.upgradesData"));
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
    return FromGraph(graph.Value());
}

Result<SaveData> SaveDataCodec::Read(std::span<const uint8_t> bytes) { return RequireComplete(ReadPartial(bytes)); }

Graph SaveDataCodec::ToGraph(const SaveData& save, const std::string& library)
{
    GraphBuilder b(library);
    b.GetGraph().Reserve(96, 192);
    const std::string& lib = b.Library();
    Value stats = WriteMap(b, save.GameStats, "GameStat", [&](const Ptr<GameStat>& s) { return WriteStat(b, s); });
    Value words;
    if (const auto& w = save.pickupWordsData)
    {
        words = WriteRecord(b, "PickupWordsData",
                            {{"currentWordIndex", Int32Type()},
                             {"lastPickedLetterIndex", Int32Type()},
                             {"lastCompletedWordIndex", Int32Type()}},
                            {Value::Int32(w->currentWordIndex), Value::Int32(w->lastPickedLetterIndex),
                             Value::Int32(w->lastCompletedWordIndex)});
    }
    Value status = WriteMap(b, save.gameItemsNewStatusMap, "NewItemStatus",
                            [&](NewItemStatus st) { return b.Enum("NewItemStatus", int32_t(st)); });
    Value chars;
    if (const auto& c = save.playerCharacterData)
    {
        Value selected = c->CurrSelected ? b.String(*c->CurrSelected) : Value();
        Value info = WriteMap(b, c->InfoDict, "PlayerCharacterDataInfo",
                              [&](const Ptr<PlayerCharacterDataInfo>& i)
                              {
                                  if (!i)
                                  {
                                      return Value();
                                  }
                                  return WriteRecord(b, "PlayerCharacterDataInfo",
                                                     {{"isUnlocked", BoolType()}, {"upgradeLevel", Int32Type()}},
                                                     {Value::Bool(i->isUnlocked), Value::Int32(i->upgradeLevel)});
                              });
        chars = WriteRecord(b, "PlayerCharacterData",
                            {{"CurrSelected", StringType()},
                             {"InfoDict", SystemClass(records_detail::DictionaryName("PlayerCharacterDataInfo", lib))}},
                            {selected, info});
    }
    Value player;
    if (const auto& p = save.playerData)
    {
        Value list = b.ListInt32(p->availableLevelIDS);
        player =
            WriteRecord(b, "PlayerData",
                        {{"Level", Int32Type()},
                         {"CurrLevelFails", Int32Type()},
                         {"availableLevelIDS",
                          SystemClass("System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
                                      "Culture=neutral, PublicKeyToken=b77a5c561934e089]]")}},
                        {Value::Int32(p->Level), Value::Int32(p->CurrLevelFails), list});
    }
    Value upgrades;
    if (const auto& u = save.upgradesData)
    {
        upgrades = WriteRecord(b, "GameUpgradesData",
                               {{"CharactersStartLevel", Int32Type()},
                                {"RocketCapacityLevel", Int32Type()},
                                {"EarningsLevel", Int32Type()},
                                {"LastOfflineStamp", {BinaryType::Primitive, PrimitiveType::DateTime, {}, {}}}},
                               {Value::Int32(u->CharactersStartLevel), Value::Int32(u->RocketCapacityLevel),
                                Value::Int32(u->EarningsLevel), Value::Date(u->LastOfflineStamp)});
    }
    Value root =
        WriteRecord(b, kRootClass,
                    {{"GameStats", SystemClass(records_detail::DictionaryName("GameStat", lib))},
                     {"pickupWordsData", b.ClassType("PickupWordsData")},
                     {"gameItemsNewStatusMap", SystemClass(records_detail::DictionaryName("NewItemStatus", lib))},
                     {"playerCharacterData", b.ClassType("PlayerCharacterData")},
                     {"playerData", b.ClassType("PlayerData")},
                     {"upgradesData", b.ClassType("GameUpgradesData")}},
                    {stats, words, status, chars, player, upgrades});
    b.GetGraph().SetRoot(root.Object());
    return std::move(b.GetGraph());
}

Result<std::vector<uint8_t>> SaveDataCodec::Write(const SaveData& save, const std::string& library)
{
    return engine::nrbf::NrbfWriter::Encode(ToGraph(save, library));
}
