/*
 * Translates between plain C++ values and an object graph in .NET's binary serialisation form.
 * GraphBuilder creates the class declarations, strings, lists and dictionaries, with the
 * capacities and hash sizes that the framework's own collections would have reached. FormReader
 * goes the other way: it checks kind, class name and member type before handing a value out, and
 * names the place of a mismatch through Path. Class declarations are shared between graphs behind
 * a lock, while each builder and each reader keeps its own lookup caches.
 */
#include "game/progress/records/FrameworkForms.h"

#include "engine/io/PrintableText.h"

#include <algorithm>
#include <cassert>
#include <mutex>

namespace records_detail
{
namespace
{

using engine::Error;
using engine::Result;
using engine::nrbf::ArrayInfo;
using engine::nrbf::BinaryType;
using engine::nrbf::ClassDecl;
using engine::nrbf::MemberDecl;
using engine::nrbf::ObjectKind;
using engine::nrbf::PrimitiveType;

constexpr std::string_view kStringArg =
    "[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";
constexpr std::string_view kComparerName =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, "
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kListInt32Name = "System.Collections.Generic.List`1[[System.Int32, mscorlib, "
                                            "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[";

TypeRef Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
TypeRef SystemClass(std::string_view name)
{
    return {BinaryType::SystemClass, PrimitiveType::None, std::string(name), {}};
}

// Must stay in ascending order, because GetPrime takes the first entry that is large enough.
const int32_t kPrimes[] = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Trial division by odd numbers up to the square root. It expects `n` above 1, which GetPrime
// ensures by calling it only for values past the table.
bool IsPrime(int64_t n)
{
    if (n % 2 == 0)
    {
        return n == 2;
    }
    for (int64_t d = 3; d * d <= n; d += 2)
    {
        if (n % d == 0)
        {
            return false;
        }
    }
    return true;
}

// The framework's prime table lookup: the first table prime >= min, else the next prime p with
// (p - 1) % 101 != 0.
int64_t GetPrime(int64_t min)
{
    for (int32_t p : kPrimes)
    {
        if (p >= min)
        {
            return p;
        }
    }
    // Setting the lowest bit makes the start odd, so steps of 2 skip the even numbers. If no
    // candidate is left below INT32_MAX, `min` itself is returned.
    for (int64_t i = min | 1; i < INT32_MAX; i += 2)
    {
        if (IsPrime(i) && (i - 1) % 101 != 0)
        {
            return i;
        }
    }
    return min;
}

// An enum is stored as an object with this single member. The array is static because Layout
// recognises a field list by the address of its array.
constexpr Field kEnumValue[] = {{"value__", FieldForm::Int32}};
// ListInt32 in both the builder and the reader addresses these by position: 0 is the array, 1 the
// size, 2 the version.
constexpr Field kListInt32Fields[] = {
    {"_items", FieldForm::Int32Array}, {"_size", FieldForm::Int32}, {"_version", FieldForm::Int32}};
constexpr RecordFields kListInt32{kListInt32Name, kListInt32Fields};
// A KeyValuePair's members (the value's form is the map's record class, named where it is used).
constexpr Field kPairFields[] = {{"key", FieldForm::String}, {"value", FieldForm::Record}};
// The class name here is only a label. The real name depends on the value class and comes from
// KeyValuePairName, and the reader looks only at the two member names.
constexpr RecordFields kPair{"KeyValuePair", kPairFields};

// Gives the type that a class declaration states for a member. `library` is needed only where the
// game's own classes are named, directly for a record or inside the dictionary's type name for a
// map; the list and the primitives belong to the framework and carry none.
TypeRef TypeOf(const Field& f, std::string_view library)
{
    switch (f.form)
    {
    case FieldForm::Int32: return Primitive(PrimitiveType::Int32);
    case FieldForm::Int64: return Primitive(PrimitiveType::Int64);
    case FieldForm::Bool: return Primitive(PrimitiveType::Boolean);
    case FieldForm::Date: return Primitive(PrimitiveType::DateTime);
    case FieldForm::String: return {BinaryType::String, PrimitiveType::None, {}, {}};
    case FieldForm::Record:
        return {BinaryType::Class, PrimitiveType::None, std::string(f.className), std::string(library)};
    case FieldForm::Map: return SystemClass(DictionaryName(f.className, library));
    case FieldForm::ListInt32: return SystemClass(kListInt32Name);
    case FieldForm::Int32Array: return {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}};
    }
    return {};
}

// The declarations every graph of one library shares: made the first time a graph needs them and
// kept for the life of the process (a handful per library; forgotten when many libraries are seen).
struct SchemaEntry
{
    // Form, name and library form the key together, since one value class can have a record, a
    // pair and two dictionary declarations.
    int form;
    std::string name;
    std::string library;
    std::shared_ptr<const ClassDecl> decl;
};
std::mutex g_schemaLock;
std::vector<SchemaEntry> g_schema;
constexpr size_t kMaxSchemaEntries = 256;

template <class Make>
std::shared_ptr<const ClassDecl> SharedDecl(int form, std::string_view name, const std::string& library, Make&& make)
{
    // Held while `make` runs, so `make` must not call SharedDecl itself: the mutex is not
    // recursive and the thread would block on its own lock.
    std::lock_guard<std::mutex> lock(g_schemaLock);
    for (const SchemaEntry& e : g_schema)
    {
        if (e.form == form && e.name == name && e.library == library)
        {
            return e.decl;
        }
    }
    // The list is emptied as a whole, which keeps the linear search above to at most 256 entries.
    // Declarations already handed out live on through their shared pointers.
    if (g_schema.size() >= kMaxSchemaEntries)
    {
        g_schema.clear(); // graphs made before keep theirs
    }
    auto decl = std::make_shared<const ClassDecl>(make());
    g_schema.push_back({form, std::string(name), library, decl});
    return decl;
}

} // namespace

// Builds the text by walking the parents up to the root, so they must still be alive when it is
// called. A root "data" with member "items" and entry "Cash" gives data.items["Cash"].
std::string Path::Text() const
{
    switch (m_part)
    {
    case Part::Root: return std::string(m_text);
    case Part::Member: return m_parent->Text() + "." + std::string(m_text);
    // Map keys come from the data being read, so they go through Printable before they reach a
    // message; member names come from the code.
    case Part::Entry: return m_parent->Text() + "[\"" + engine::Printable(m_text, 64) + "\"]";
    case Part::Item: return m_parent->Text() + "[" + std::to_string(m_index) + "]";
    }
    return {};
}

// Builds the generic type name with the string key's full assembly name first and the value class
// with its library second. The result names the class in the graph and the type of members that
// hold such a map, so both uses have to go through here to agree.
std::string DictionaryName(std::string_view valueClass, std::string_view library)
{
    return "System.Collections.Generic.Dictionary`2[" + std::string(kStringArg) + ",[" + std::string(valueClass) +
           ", " + std::string(library) + "]]";
}

std::string KeyValuePairName(std::string_view valueClass, std::string_view library)
{
    return "System.Collections.Generic.KeyValuePair`2[" + std::string(kStringArg) + ",[" + std::string(valueClass) +
           ", " + std::string(library) + "]]";
}

// Replays the growth of a .NET dictionary that receives `count` entries one by one, since the
// stored hash size depends on that growth and not on the count alone. An empty map has size 0.
int32_t DictionaryHashSize(int32_t count)
{
    int64_t size = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (size == 0)
        {
            size = GetPrime(0);
        }
        else if (i == size)
        {
            // The table is full when `i` reaches its size, and it grows to the first suitable
            // prime at or above the double. With 8 entries the size is 3 at first, becomes 7 at i
            // = 3 (from 6) and 17 at i = 7 (from 14).
            size = GetPrime(2 * int64_t(i));
        }
    }
    return int32_t(size);
}

// Replays the growth of a .NET list: nothing for an empty one, then 4, doubled until the items
// fit. 4 items give 4, and 5 give 8.
int32_t ListCapacity(int32_t count)
{
    if (count <= 0)
    {
        return 0;
    }
    // Held in 64 bits so that doubling cannot overflow for counts near INT32_MAX; the result is
    // cut to that limit at the end.
    int64_t cap = 4;
    while (cap < count)
    {
        cap *= 2;
    }
    return int32_t(std::min<int64_t>(cap, INT32_MAX));
}

TypeRef GraphBuilder::ClassType(std::string_view name) const
{
    return {BinaryType::Class, PrimitiveType::None, std::string(name), m_library};
}

// Returns the index of a class in this graph, adding it at first use. `m_classes` answers repeated
// requests within the graph; on a miss SharedDecl supplies a declaration made for an earlier graph
// or runs `make`. `fields` is read for Form::Record only, so the other forms leave it out. The
// field list is not part of either lookup, so one class name in a library must stand for one field
// list.
ClassIndex GraphBuilder::Class(Form form, std::string_view name, const RecordFields* fields)
{
    for (const Known& k : m_classes)
    {
        if (k.form == form && k.name == name)
        {
            return k.index;
        }
    }
    auto make = [&]
    {
        ClassDecl d;
        switch (form)
        {
        case Form::Record:
            d.name = std::string(name);
            d.library = m_library;
            for (const Field& f : fields->fields)
            {
                d.members.push_back(MemberDecl{std::string(f.name), TypeOf(f, m_library)});
            }
            break;
        case Form::Dictionary:
        case Form::DictionaryWithPairs:
            d.name = DictionaryName(name, m_library);
            // Dictionary fills these by position, so their order here and the indexes there must
            // change together.
            d.members = {{"Version", Primitive(PrimitiveType::Int32)},
                         {"Comparer", SystemClass(kComparerName)},
                         {"HashSize", Primitive(PrimitiveType::Int32)}};
            // This member is declared only for a map with entries, which is why filled and empty
            // maps are separate forms with separate declarations under the same class name.
            if (form == Form::DictionaryWithPairs)
            {
                d.members.push_back({"KeyValuePairs", SystemClass(KeyValuePairName(name, m_library) + "[]")});
            }
            break;
        case Form::Pair:
            d.name = KeyValuePairName(name, m_library);
            d.members = {{std::string(kPairFields[0].name), {BinaryType::String, PrimitiveType::None, {}, {}}},
                         {std::string(kPairFields[1].name), ClassType(name)}};
            break;
        case Form::List:
            d.name = std::string(kListInt32Name);
            for (const Field& f : kListInt32.fields)
            {
                d.members.push_back(MemberDecl{std::string(f.name), TypeOf(f, m_library)});
            }
            break;
        case Form::Comparer: d.name = std::string(kComparerName); break;
        }
        return d;
    };
    ClassIndex index = m_graph.AddClass(SharedDecl(int(form), name, m_library, make));
    m_classes.push_back({form, std::string(name), index});
    return index;
}

ClassIndex GraphBuilder::RecordClass(const RecordFields& fields)
{
    assert(fields.fields.size() <= kMaxFields);
    return Class(Form::Record, fields.className, &fields);
}

// `values` must follow the order of `fields`, as they are copied by position. They were built
// before this call, so the objects they refer to are already in the graph when the record is
// added.
Value GraphBuilder::Record(const RecordFields& fields, std::initializer_list<Value> values)
{
    assert(values.size() == fields.fields.size());
    ObjectIndex obj = m_graph.AddClassObject(RecordClass(fields));
    auto slots = m_graph.Values(obj);
    // Bounded by both sizes, so a wrong count cannot write past the object's slots where
    // assertions are compiled out.
    std::copy_n(values.begin(), std::min(values.size(), slots.size()), slots.begin());
    return Value::Ref(obj);
}

// Equal texts share one string object within a graph, so a text that serves both as a map key and
// as a member value is added once.
Value GraphBuilder::String(const std::string& text)
{
    auto it = m_strings.find(text);
    if (it != m_strings.end())
    {
        return Value::Ref(it->second);
    }
    ObjectIndex obj = m_graph.AddString(text);
    m_strings.emplace(text, obj);
    return Value::Ref(obj);
}

Value GraphBuilder::Enum(const std::string& enumClass, int32_t value)
{
    const RecordFields fields{enumClass, kEnumValue};
    ObjectIndex obj = m_graph.AddClassObject(RecordClass(fields), true);
    m_graph.Values(obj)[0] = Value::Int32(value);
    return Value::Ref(obj);
}

Value GraphBuilder::ListInt32(const std::optional<std::vector<int32_t>>& list)
{
    if (!list)
    {
        // An absent list stays distinct from an empty one, which becomes a list object with an
        // array of length 0.
        return {};
    }
    ClassIndex cls = Class(Form::List, {});
    int32_t size = int32_t(list->size());
    int32_t capacity = ListCapacity(size);
    ArrayInfo info;
    info.lengths = {capacity};
    info.itemType = Primitive(PrimitiveType::Int32);
    ObjectIndex items = m_graph.AddArray(std::move(info), uint32_t(capacity));
    auto values = m_graph.Values(items);
    for (int32_t i = 0; i < capacity; ++i)
    {
        // Slots past the size are filled with 0: five items give an array of eight whose last
        // three are 0, while the stored size stays 5.
        values[size_t(i)] = Value::Int32(i < size ? (*list)[size_t(i)] : 0);
    }
    ObjectIndex obj = m_graph.AddClassObject(cls);
    auto members = m_graph.Values(obj);
    members[0] = Value::Ref(items);
    members[1] = Value::Int32(size);
    // The version also gets the size, the value a .NET list reaches when its items are added one
    // at a time.
    members[2] = Value::Int32(size);
    return Value::Ref(obj);
}

// Builds a string-keyed map from already built values and keeps the order of `entries`. The key
// pointers are dereferenced, so none may be null.
Value GraphBuilder::Dictionary(std::string_view valueClass,
                               const std::vector<std::pair<const std::string*, Value>>& entries)
{
    const int32_t count = int32_t(entries.size());
    const int32_t hashSize = DictionaryHashSize(count);
    // Without entries the hash size is 0 and the pair array is left out altogether;
    // FormReader::Map reads its absence as an empty map.
    const bool withPairs = hashSize > 0;
    ClassIndex cls = Class(withPairs ? Form::DictionaryWithPairs : Form::Dictionary, valueClass);
    // One comparer object is made when the first dictionary needs it and is then shared by all
    // dictionaries of the graph.
    if (m_comparer == engine::nrbf::kNoObject)
    {
        m_comparer = m_graph.AddClassObject(Class(Form::Comparer, {}));
    }
    Value pairs;
    if (withPairs)
    {
        ClassIndex pairClass = Class(Form::Pair, valueClass);
        ArrayInfo info;
        info.lengths = {count};
        info.itemType = SystemClass(m_graph.Class(pairClass).name);
        ObjectIndex array = m_graph.AddArray(std::move(info), uint32_t(count));
        for (int32_t i = 0; i < count; ++i)
        {
            Value key = String(*entries[size_t(i)].first);
            ObjectIndex pair = m_graph.AddClassObject(pairClass, true);
            auto pv = m_graph.Values(pair);
            pv[0] = key;
            pv[1] = entries[size_t(i)].second;
            // The array's values are fetched anew for each pair instead of being held across the
            // calls that add objects to the graph.
            m_graph.Values(array)[size_t(i)] = Value::Ref(pair);
        }
        pairs = Value::Ref(array);
    }
    ObjectIndex obj = m_graph.AddClassObject(cls);
    auto members = m_graph.Values(obj);
    // The version equals the entry count, as if each entry had been inserted once into a new map.
    members[0] = Value::Int32(count);
    members[1] = Value::Ref(m_comparer);
    members[2] = Value::Int32(hashSize);
    if (withPairs)
    {
        members[3] = pairs;
    }
    return Value::Ref(obj);
}

// Words a value for the "found ..." part of error messages. A class name comes from the data being
// read and is passed through Printable first.
std::string FormReader::Describe(const Value& v) const
{
    if (v.IsNull())
    {
        return "null";
    }
    if (v.IsPrimitive())
    {
        return std::string("a ") + PrimitiveTypeName(v.GetPrimitiveType());
    }
    const engine::nrbf::Object& o = m_graph.Get(v.Object());
    switch (o.kind)
    {
    case ObjectKind::String: return "a string";
    case ObjectKind::Array: return "an array";
    default: return "a " + engine::Printable(m_graph.ClassOf(v.Object()).name) + " record";
    }
}

// Finds where each field of `fields` sits in the object's class and returns pointers to its
// values. The search by name runs once per class and is then reused for its other objects. The
// object must be a class object, which the callers check first. The result points to `fields` and
// into the graph, so both must outlive it. The cache changes inside const methods without a lock,
// so one reader serves one thread at a time.
Members FormReader::Layout(ObjectIndex object, const RecordFields& fields) const
{
    assert(fields.fields.size() <= kMaxFields);
    const ClassIndex cls = m_graph.Get(object).info;
    if (cls >= m_layouts.size())
    {
        m_layouts.resize(m_graph.ClassCount());
    }
    ClassLayout& layout = m_layouts[cls];
    // The cached slots belong to one field array, recognised by its address, so field arrays must
    // outlive the reader. Reading the same class with another array resolves the slots again.
    if (layout.fields != fields.fields.data())
    {
        const ClassDecl& decl = m_graph.Class(cls);
        for (size_t i = 0; i < std::min(fields.fields.size(), kMaxFields); ++i)
        {
            layout.slot[i] = int16_t(decl.FindMember(fields.fields[i].name));
        }
        layout.fields = fields.fields.data();
    }
    Members m;
    m.object = object;
    m.fields = &fields;
    const Value* values = m_graph.Values(object).data();
    for (size_t i = 0; i < std::min(fields.fields.size(), kMaxFields); ++i)
    {
        // A null pointer marks a field that the class lacks: Member turns it into an error, and
        // Map tests for it directly.
        m.at[i] = layout.slot[i] < 0 ? nullptr : values + layout.slot[i];
    }
    return m;
}

// Null is not an error here but gives an empty Members without an object. The caller has to test
// `object`, as Enum does, before asking for a member.
Result<Members> FormReader::Record(const Value& v, const RecordFields& fields, const Path& path) const
{
    if (v.IsNull())
    {
        return Members{};
    }
    if (!v.IsObject() || m_graph.Get(v.Object()).kind != ObjectKind::Class ||
        m_graph.ClassOf(v.Object()).name != fields.className)
    {
        return Error{path.Text() + ": expected a " + std::string(fields.className) + " record, found " + Describe(v)};
    }
    return Layout(v.Object(), fields);
}

// Only a member missing from the class fails here; a member that is present but holds null is
// returned for the caller to judge.
Result<const Value*> FormReader::Member(const Members& m, size_t field, const Path& path) const
{
    if (m.at[field] == nullptr)
    {
        return Error{path.Text() + ": the " + engine::Printable(m_graph.ClassOf(m.object).name) +
                     " record has no member '" + std::string(m.fields->fields[field].name) + "'"};
    }
    return m.at[field];
}

// The stored type has to match exactly and nothing is converted: an Int32 where an Int64 is
// expected is an error.
Result<const Value*> FormReader::Primitive(const Members& m, size_t field, PrimitiveType type, const Path& path) const
{
    Result<const Value*> found = Member(m, field, path);
    if (!found)
    {
        return found;
    }
    const Value* v = found.Value();
    if (!v->IsPrimitive() || v->GetPrimitiveType() != type)
    {
        return Error{path.Member(m.fields->fields[field].name).Text() + ": expected " + PrimitiveTypeName(type) +
                     ", found " + Describe(*v)};
    }
    return v;
}

Result<int32_t> FormReader::Int32(const Members& m, size_t field, const Path& path) const
{
    const Value* v = nullptr;
    // Primitive has already checked the type, so the conversion below only meets an Int32. The
    // three readers that follow work the same way.
    ENGINE_TRY_ASSIGN(v, Primitive(m, field, PrimitiveType::Int32, path));
    return v->AsInt32();
}

Result<int64_t> FormReader::Int64(const Members& m, size_t field, const Path& path) const
{
    const Value* v = nullptr;
    ENGINE_TRY_ASSIGN(v, Primitive(m, field, PrimitiveType::Int64, path));
    return v->AsInt64();
}

Result<bool> FormReader::Bool(const Members& m, size_t field, const Path& path) const
{
    const Value* v = nullptr;
    ENGINE_TRY_ASSIGN(v, Primitive(m, field, PrimitiveType::Boolean, path));
    return v->AsBool();
}

Result<engine::nrbf::DateTime> FormReader::Date(const Members& m, size_t field, const Path& path) const
{
    const Value* v = nullptr;
    ENGINE_TRY_ASSIGN(v, Primitive(m, field, PrimitiveType::DateTime, path));
    return v->AsDate();
}

// Null reads as an empty string, which loses the difference between the two; OptionalString keeps
// it.
Result<std::string> FormReader::String(const Members& m, size_t field, const Path& path) const
{
    Result<const Value*> found = Member(m, field, path);
    if (!found)
    {
        return Error{found.ErrorMessage()};
    }
    const Value* v = found.Value();
    if (v->IsNull())
    {
        return std::string();
    }
    if (!v->IsObject() || m_graph.Get(v->Object()).kind != ObjectKind::String)
    {
        return Error{path.Member(m.fields->fields[field].name).Text() + ": expected a string, found " + Describe(*v)};
    }
    return m_graph.Get(v->Object()).text;
}

Result<std::optional<std::string>> FormReader::OptionalString(const Members& m, size_t field, const Path& path) const
{
    Result<const Value*> found = Member(m, field, path);
    if (!found)
    {
        return Error{found.ErrorMessage()};
    }
    const Value* v = found.Value();
    if (v->IsNull())
    {
        return std::optional<std::string>();
    }
    if (!v->IsObject() || m_graph.Get(v->Object()).kind != ObjectKind::String)
    {
        return Error{path.Member(m.fields->fields[field].name).Text() + ": expected a string, found " + Describe(*v)};
    }
    return std::optional<std::string>(m_graph.Get(v->Object()).text);
}

Result<int32_t> FormReader::Enum(const Value& v, std::string_view enumClass, const Path& path) const
{
    // Accepts the bare number as well as the object form that GraphBuilder::Enum writes.
    if (v.IsPrimitive() && v.GetPrimitiveType() == PrimitiveType::Int32)
    {
        return v.AsInt32();
    }
    const RecordFields fields{enumClass, kEnumValue};
    Result<Members> rec = Record(v, fields, path);
    if (!rec)
    {
        return Error{rec.ErrorMessage()};
    }
    // Record lets null through as an empty result, but an enum has no null value, so it becomes an
    // error before a member is read.
    if (rec.Value().object == engine::nrbf::kNoObject)
    {
        return Error{path.Text() + ": expected a " + std::string(enumClass) + " value, found null"};
    }
    Members m = rec.Value();
    return Int32(m, 0, path);
}

Result<std::optional<std::vector<int32_t>>> FormReader::ListInt32(const Value& v, const Path& path) const
{
    if (v.IsNull())
    {
        return std::optional<std::vector<int32_t>>();
    }
    // Only the start of the class name is compared, so the item type is not known yet; it is
    // checked on the stored array below.
    if (!v.IsObject() || m_graph.Get(v.Object()).kind != ObjectKind::Class ||
        !m_graph.ClassOf(v.Object()).name.starts_with(kListPrefix))
    {
        return Error{path.Text() + ": expected a List<int>, found " + Describe(v)};
    }
    const Members m = Layout(v.Object(), kListInt32);
    Result<const Value*> items = Member(m, 0, path);
    if (!items)
    {
        return Error{items.ErrorMessage()};
    }
    Result<int32_t> size = Int32(m, 1, path);
    if (!size)
    {
        return Error{size.ErrorMessage()};
    }
    const Value* iv = items.Value();
    // Checking the array's declared item type once lets the loop below convert each element
    // without a test of its own.
    if (!iv->IsObject() || m_graph.Get(iv->Object()).kind != ObjectKind::Array ||
        m_graph.ArrayOf(iv->Object()).itemType.binaryType != BinaryType::Primitive ||
        m_graph.ArrayOf(iv->Object()).itemType.primitive != PrimitiveType::Int32)
    {
        return Error{path.Member("_items").Text() + ": expected an Int32 array, found " + Describe(*iv)};
    }
    auto elements = m_graph.Values(iv->Object());
    // The negative test comes first, because the cast would turn -1 into a huge unsigned number.
    // For an array of eight, a size of 5 reads the first five items and a size of 9 is an error.
    if (size.Value() < 0 || size_t(size.Value()) > elements.size())
    {
        return Error{path.Member("_size").Text() + ": " + std::to_string(size.Value()) + " is outside the array of " +
                     std::to_string(elements.size()) + " items"};
    }
    std::vector<int32_t> out;
    out.reserve(size_t(size.Value()));
    for (int32_t i = 0; i < size.Value(); ++i)
    {
        out.push_back(elements[size_t(i)].AsInt32());
    }
    return std::optional<std::vector<int32_t>>(std::move(out));
}

// Reads a string-keyed map in two grades of strictness: a value that is no dictionary fails the
// whole call, while a bad entry only adds a line to `dropped` and the rest is kept. Null gives no
// map, which differs from an empty one. The returned keys are views into the graph's strings, so
// the graph must outlive them.
Result<std::optional<std::vector<std::pair<std::string_view, Value>>>>
FormReader::Map(const Value& v, const Path& path, std::vector<std::string>& dropped) const
{
    using Entries = std::vector<std::pair<std::string_view, Value>>;
    if (v.IsNull())
    {
        return std::optional<Entries>();
    }
    if (!v.IsObject() || m_graph.Get(v.Object()).kind != ObjectKind::Class ||
        !m_graph.ClassOf(v.Object()).name.starts_with(kDictionaryPrefix))
    {
        return Error{path.Text() + ": expected a Dictionary, found " + Describe(v)};
    }
    Entries out;
    const Value* pairs = m_graph.Member(v.Object(), "KeyValuePairs");
    if (pairs == nullptr || pairs->IsNull())
    {
        return std::optional<Entries>(std::move(out)); // a map that never held an entry
    }
    if (!pairs->IsObject() || m_graph.Get(pairs->Object()).kind != ObjectKind::Array)
    {
        return Error{path.Member("KeyValuePairs").Text() + ": expected an array, found " + Describe(*pairs)};
    }
    auto elements = m_graph.Values(pairs->Object());
    out.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const Value& e = elements[i];
        if (!e.IsObject() || m_graph.Get(e.Object()).kind != ObjectKind::Class)
        {
            dropped.push_back(path.Item(i).Text() + ": expected a key/value pair, found " + Describe(e));
            continue;
        }
        // The pair's class name is not checked, because it varies with the value class; having
        // 'key' and 'value' members is enough.
        const Members m = Layout(e.Object(), kPair);
        const Value* key = m.at[0];
        const Value* value = m.at[1];
        if (key == nullptr || value == nullptr)
        {
            dropped.push_back(path.Item(i).Text() + ": the " + engine::Printable(m_graph.ClassOf(e.Object()).name) +
                              " record lacks 'key' or 'value'");
            continue;
        }
        // A null key also ends up here, as it is not an object.
        if (!key->IsObject() || m_graph.Get(key->Object()).kind != ObjectKind::String)
        {
            dropped.push_back(path.Item(i).Member("key").Text() + ": expected a string, found " + Describe(*key));
            continue;
        }
        std::string_view k = m_graph.Get(key->Object()).text;
        // Compares with the accepted entries only, so an entry dropped for another reason does not
        // block a later one with the same key.
        if (std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == k; }))
        {
            dropped.push_back(path.Entry(k).Text() + ": the key appears twice; the later entry is dropped");
            continue;
        }
        // The value is passed on unexamined, and the caller checks its form. A null value is
        // therefore kept as an entry.
        out.emplace_back(k, *value);
    }
    return std::optional<Entries>(std::move(out));
}

} // namespace records_detail
