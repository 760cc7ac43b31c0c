/*
 * Turns the currency record into an object graph and the graph into bytes, and the reverse. A read
 * decodes the bytes, checks the root in FromGraph and hands each map entry to ReadItem; a write
 * builds the graph in ToGraph and encodes it. Both directions use the same field tables, so a
 * change to a member has to be made in the table, in ReadItem and in ToGraph together. Undecodable
 * bytes or a wrong root fail the whole read, while trouble further down is noted in the dropped
 * list and the rest is kept.
 */
#include "game/progress/records/VirtualStorageDataCodec.h"

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/progress/records/FrameworkForms.h"

using engine::Error;
using engine::Result;
using engine::nrbf::Graph;
using engine::nrbf::kNoObject;
using engine::nrbf::ObjectIndex;
using engine::nrbf::Value;
using QAVVirtualStorage::VirtualItemData;
using QAVVirtualStorage::VirtualStorageData;
using records_detail::FormReader;
using records_detail::GraphBuilder;

namespace
{

using records_detail::Field;
using records_detail::FieldForm;
using records_detail::Members;
using records_detail::Path;
using records_detail::RecordFields;

constexpr const char* kItemClass = "QAVVirtualStorage.VirtualItem";
// The plus sign is the .NET spelling of a type nested in another, here the enum inside the item
// class.
constexpr const char* kItemTypeClass = "QAVVirtualStorage.VirtualItem+VirtualItemType";

// The records' members, each named once.
constexpr Field kItemFields[] = {{"_itemID", FieldForm::String},
                                 {"_balance", FieldForm::Int64},
                                 {"Name", FieldForm::String},
                                 {"Description", FieldForm::String},
                                 {"ItemType", FieldForm::Record, kItemTypeClass},
                                 {"OptionalIconID", FieldForm::String}};
// The positions in kItemFields are the indices ReadItem uses, from 0 for _itemID to 5 for
// OptionalIconID, so inserting or moving a member shifts them.
constexpr RecordFields kItem{kItemClass, kItemFields};
constexpr Field kRootFields[] = {{"items", FieldForm::Map, kItemClass}};
constexpr RecordFields kRoot{VirtualStorageDataCodec::kRootClass, kRootFields};

Result<std::shared_ptr<VirtualItemData>> ReadItem(const FormReader& r, const Value& v, const Path& path)
{
    Result<Members> rec = r.Record(v, kItem, path);
    if (!rec)
    {
        return Error{rec.ErrorMessage()};
    }
    const Members m = rec.Value();
    // A null reference is a valid entry: it gives a null item and no error, and FromGraph keeps it
    // under its key.
    if (m.object == kNoObject)
    {
        return std::shared_ptr<VirtualItemData>();
    }
    auto item = std::make_shared<VirtualItemData>();
    auto id = r.String(m, 0, path);
    auto balance = r.Int64(m, 1, path);
    auto name = r.String(m, 2, path);
    auto descr = r.String(m, 3, path);
    Result<const Value*> typeValue = r.Member(m, 4, path);
    auto icon = r.String(m, 5, path);
    // An empty message stands for success. The list follows member order, so when several members
    // are bad the first one in the file is reported. No result may be unwrapped before this loop
    // has passed.
    for (const std::string* e : {&id.ErrorMessage(), &balance.ErrorMessage(), &name.ErrorMessage(),
                                 &descr.ErrorMessage(), &typeValue.ErrorMessage(), &icon.ErrorMessage()})
    {
        if (!e->empty())
        {
            return Error{*e};
        }
    }
    Result<int32_t> type = r.Enum(*typeValue.Value(), kItemTypeClass, path.Member(kItemFields[4].name));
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
    // The order of the tests matters: the object is looked up only once the root is known to
    // exist, and its class name only once it is known to be a class.
    if (root == kNoObject || graph.Get(root).kind != engine::nrbf::ObjectKind::Class ||
        graph.ClassOf(root).name != kRootClass)
    {
        return Error{std::string("the root is ") + (root == kNoObject ? "missing" : r.Describe(Value::Ref(root))) +
                     ", not a " + kRootClass + " record"};
    }
    PartialRead<VirtualStorageData> out;
    const Path top(kRootClass);
    const Path path = top.Member(kRootFields[0].name);
    Result<const Value*> items = r.Member(r.Record(Value::Ref(root), kRoot, top).Take(), 0, top);
    if (!items)
    {
        // Still a successful result: the caller gets a null map plus the reason in the dropped
        // list.
        out.dropped.push_back(items.ErrorMessage());
        return out;
    }
    auto entries = r.Map(*items.Value(), path, out.dropped);
    if (!entries)
    {
        out.dropped.push_back(entries.ErrorMessage());
        return out;
    }
    // A null map in the file stays null instead of becoming an empty one, and ToGraph writes it
    // back as null too.
    if (!entries.Value())
    {
        return out;
    }
    out.data.items = std::make_shared<StringMap<std::shared_ptr<VirtualItemData>>>();
    for (auto& [key, value] : *entries.Value())
    {
        auto item = ReadItem(r, value, path.Entry(key));
        // A bad item costs only its own entry; the loop goes on with the next key.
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
    Value items;
    if (data.items)
    {
        std::vector<std::pair<const std::string*, Value>> entries;
        for (const auto& [key, item] : *data.items)
        {
            Value v;
            if (item)
            {
                Value id = b.String(item->_itemID);
                Value name = b.String(item->Name);
                Value descr = b.String(item->Description);
                Value type = b.Enum(kItemTypeClass, int32_t(item->ItemType));
                Value icon = b.String(item->OptionalIconID);
                // The values must stand in the order of kItemFields. A null item skips this and is
                // written as its key with a default Value.
                v = b.Record(kItem, {id, Value::Int64(item->_balance), name, descr, type, icon});
            }
            // Only the key's address is stored, so data.items must stay unchanged until Dictionary
            // has run.
            entries.emplace_back(&key, v);
        }
        items = b.Dictionary(kItemClass, entries);
    }
    Value root = b.Record(kRoot, {items});
    b.GetGraph().SetRoot(root.Object());
    // The graph belongs to the builder and is no local variable, so without std::move it would be
    // copied.
    return std::move(b.GetGraph());
}

Result<std::vector<uint8_t>> VirtualStorageDataCodec::Write(const VirtualStorageData& data, const std::string& library)
{
    return engine::nrbf::NrbfWriter::Encode(ToGraph(data, library));
}
