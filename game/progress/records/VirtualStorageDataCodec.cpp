#include "game/progress/records/VirtualStorageDataCodec.h"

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
using QAVVirtualStorage::VirtualItemData;
using QAVVirtualStorage::VirtualStorageData;
using records_detail::EntryPath;
using records_detail::FormReader;
using records_detail::GraphBuilder;

namespace
{

constexpr const char* kItemClass = "QAVVirtualStorage.VirtualItem";
constexpr const char* kItemTypeClass = "QAVVirtualStorage.VirtualItem+VirtualItemType";

Result<std::shared_ptr<VirtualItemData>> ReadItem(const FormReader& r, const Value& v, const std::string& path)
{
    Result<ObjectIndex> rec = r.Record(v, kItemClass, path);
    if (!rec)
    {
        return Error{rec.ErrorMessage()};
    }
    ObjectIndex obj = rec.Value();
    if (obj == kNoObject)
    {
        return std::shared_ptr<VirtualItemData>();
    }
    auto item = std::make_shared<VirtualItemData>();
    auto id = r.String(obj, "_itemID", path);
    auto balance = r.Int64(obj, "_balance", path);
    auto name = r.String(obj, "Name", path);
    auto descr = r.String(obj, "Description", path);
    Result<const Value*> typeValue = r.Member(obj, "ItemType", path);
    auto icon = r.String(obj, "OptionalIconID", path);
    for (const std::string* e : {&id.ErrorMessage(), &balance.ErrorMessage(), &name.ErrorMessage(),
                                 &descr.ErrorMessage(), &typeValue.ErrorMessage(), &icon.ErrorMessage()})
    {
        if (!e->empty())
        {
            return Error{*e};
        }
    }
    Result<int32_t> type = r.Enum(*typeValue.Value(), kItemTypeClass, path + ".ItemType");
    if (!type)
    {
        return Error{type.ErrorMessage()};
    }
    item->_itemID = id.Take();
    item->_balance = balance.Value();
    item->Name = name.Take();
    item->Description = descr.Take();
    item->ItemType = VirtualItemData::VirtualItemType(type.Value());
    item->OptionalIconID = icon.Take();
    return item;
}

} // namespace

Result<PartialRead<VirtualStorageData>> VirtualStorageDataCodec::FromGraph(const Graph& graph)
{
    FormReader r(graph);
    ObjectIndex root = graph.Root();
    if (root == kNoObject || graph.Get(root).kind != engine::nrbf::ObjectKind::Class ||
        graph.ClassOf(root).name != kRootClass)
    {
        return Error{std::string("the root is ") + (root == kNoObject ? "missing" : r.Describe(Value::Ref(root))) +
                     ", not a " + kRootClass + " record"};
    }
    PartialRead<VirtualStorageData> out;
    const std::string path = "VirtualStorageData.items";
    Result<const Value*> items = r.Member(root, "items", "VirtualStorageData");
    if (!items)
    {
        out.dropped.push_back(items.ErrorMessage());
        return out;
    }
    auto entries = r.Map(*items.Value(), path, out.dropped);
    if (!entries)
    {
        out.dropped.push_back(entries.ErrorMessage());
        return out;
    }
    if (!entries.Value())
    {
        return out;
    }
    out.data.items = std::make_shared<StringMap<std::shared_ptr<VirtualItemData>>>();
    for (auto& [key, value] : *entries.Value())
    {
        auto item = ReadItem(r, value, EntryPath(path, key));
        if (!item)
        {
            out.dropped.push_back(item.ErrorMessage());
            continue;
        }
        out.data.items->Set(key, item.Take());
    }
    return out;
}

Result<PartialRead<VirtualStorageData>> VirtualStorageDataCodec::ReadPartial(std::span<const uint8_t> bytes)
{
    Result<Graph> graph = engine::nrbf::NrbfReader::Decode(bytes);
    if (!graph)
    {
        return Error{graph.ErrorMessage()};
    }
    return FromGraph(graph.Value());
}

Result<VirtualStorageData> VirtualStorageDataCodec::Read(std::span<const uint8_t> bytes)
{
    return RequireComplete(ReadPartial(bytes));
}

Graph VirtualStorageDataCodec::ToGraph(const VirtualStorageData& data, const std::string& library)
{
    GraphBuilder b(library);
    TypeRef stringType{BinaryType::String, PrimitiveType::None, {}, {}};
    Value items;
    if (data.items)
    {
        std::vector<std::pair<const std::string*, Value>> entries;
        for (const auto& [key, item] : *data.items)
        {
            Value v;
            if (item)
            {
                auto cls = b.RecordClass(kItemClass,
                                         [&]
                                         {
                                             return std::vector<std::pair<std::string, TypeRef>>{
                                                 {"_itemID", stringType},
                                                 {"_balance", {BinaryType::Primitive, PrimitiveType::Int64, {}, {}}},
                                                 {"Name", stringType},
                                                 {"Description", stringType},
                                                 {"ItemType", b.ClassType(kItemTypeClass)},
                                                 {"OptionalIconID", stringType}};
                                         });
                Value id = b.String(item->_itemID);
                Value name = b.String(item->Name);
                Value descr = b.String(item->Description);
                Value type = b.Enum(kItemTypeClass, int32_t(item->ItemType));
                Value icon = b.String(item->OptionalIconID);
                ObjectIndex obj = b.GetGraph().AddClassObject(cls);
                auto m = b.GetGraph().Values(obj);
                m[0] = id;
                m[1] = Value::Int64(item->_balance);
                m[2] = name;
                m[3] = descr;
                m[4] = type;
                m[5] = icon;
                v = Value::Ref(obj);
            }
            entries.emplace_back(&key, v);
        }
        items = b.Dictionary(kItemClass, b.ClassType(kItemClass), entries);
    }
    auto rootClass = b.RecordClass(kRootClass,
                                   [&]
                                   {
                                       return std::vector<std::pair<std::string, TypeRef>>{
                                           {"items",
                                            {BinaryType::SystemClass,
                                             PrimitiveType::None,
                                             records_detail::DictionaryName(kItemClass, b.Library()),
                                             {}}}};
                                   });
    ObjectIndex root = b.GetGraph().AddClassObject(rootClass);
    b.GetGraph().Values(root)[0] = items;
    b.GetGraph().SetRoot(root);
    return std::move(b.GetGraph());
}

Result<std::vector<uint8_t>> VirtualStorageDataCodec::Write(const VirtualStorageData& data, const std::string& library)
{
    return engine::nrbf::NrbfWriter::Encode(ToGraph(data, library));
}
