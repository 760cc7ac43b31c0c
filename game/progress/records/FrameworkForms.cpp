#include "game/progress/records/FrameworkForms.h"

#include "engine/io/PrintableText.h"

#include <algorithm>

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

const int32_t kPrimes[] = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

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
    for (int64_t i = min | 1; i < INT32_MAX; i += 2)
    {
        if (IsPrime(i) && (i - 1) % 101 != 0)
        {
            return i;
        }
    }
    return min;
}

} // namespace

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
            size = GetPrime(2 * int64_t(i));
        }
    }
    return int32_t(size);
}

int32_t ListCapacity(int32_t count)
{
    if (count <= 0)
    {
        return 0;
    }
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
    ClassIndex cls = RecordClass(
        enumClass,
        [] {
            return std::vector<std::pair<std::string, TypeRef>>{{"value__", Primitive(PrimitiveType::Int32)}};
        });
    ObjectIndex obj = m_graph.AddClassObject(cls, true);
    m_graph.Values(obj)[0] = Value::Int32(value);
    return Value::Ref(obj);
}

Value GraphBuilder::ListInt32(const std::optional<std::vector<int32_t>>& list)
{
    if (!list)
    {
        return {};
    }
    ClassIndex cls = Class(kListInt32Name,
                           []
                           {
                               ClassDecl d;
                               d.name = std::string(kListInt32Name);
                               d.members = {{"_items", {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}}},
                                            {"_size", Primitive(PrimitiveType::Int32)},
                                            {"_version", Primitive(PrimitiveType::Int32)}};
                               return d;
                           });
    int32_t size = int32_t(list->size());
    int32_t capacity = ListCapacity(size);
    ArrayInfo info;
    info.lengths = {capacity};
    info.itemType = Primitive(PrimitiveType::Int32);
    ObjectIndex items = m_graph.AddArray(std::move(info), uint32_t(capacity));
    auto values = m_graph.Values(items);
    for (int32_t i = 0; i < capacity; ++i)
    {
        values[size_t(i)] = Value::Int32(i < size ? (*list)[size_t(i)] : 0);
    }
    ObjectIndex obj = m_graph.AddClassObject(cls);
    auto members = m_graph.Values(obj);
    members[0] = Value::Ref(items);
    members[1] = Value::Int32(size);
    members[2] = Value::Int32(size);
    return Value::Ref(obj);
}

Value GraphBuilder::Dictionary(std::string_view valueClass, const TypeRef& valueType,
                               const std::vector<std::pair<const std::string*, Value>>& entries)
{
    const std::string dictName = DictionaryName(valueClass, m_library);
    const int32_t count = int32_t(entries.size());
    const int32_t hashSize = DictionaryHashSize(count);
    const bool withPairs = hashSize > 0;
    const std::string pairName = KeyValuePairName(valueClass, m_library);
    ClassIndex cls = Class(dictName + (withPairs ? "+pairs" : ""),
                           [&]
                           {
                               ClassDecl d;
                               d.name = dictName;
                               d.members = {{"Version", Primitive(PrimitiveType::Int32)},
                                            {"Comparer", SystemClass(kComparerName)},
                                            {"HashSize", Primitive(PrimitiveType::Int32)}};
                               if (withPairs)
                               {
                                   d.members.push_back({"KeyValuePairs", SystemClass(pairName + "[]")});
                               }
                               return d;
                           });
    if (m_comparer == engine::nrbf::kNoObject)
    {
        ClassIndex comparerClass = Class(kComparerName,
                                         []
                                         {
                                             ClassDecl d;
                                             d.name = std::string(kComparerName);
                                             return d;
                                         });
        m_comparer = m_graph.AddClassObject(comparerClass);
    }
    Value pairs;
    if (withPairs)
    {
        ClassIndex pairClass =
            Class(pairName,
                  [&]
                  {
                      ClassDecl d;
                      d.name = pairName;
                      d.members = {{"key", {BinaryType::String, PrimitiveType::None, {}, {}}}, {"value", valueType}};
                      return d;
                  });
        ArrayInfo info;
        info.lengths = {count};
        info.itemType = SystemClass(pairName);
        ObjectIndex array = m_graph.AddArray(std::move(info), uint32_t(count));
        for (int32_t i = 0; i < count; ++i)
        {
            Value key = String(*entries[size_t(i)].first);
            ObjectIndex pair = m_graph.AddClassObject(pairClass, true);
            auto pv = m_graph.Values(pair);
            pv[0] = key;
            pv[1] = entries[size_t(i)].second;
            m_graph.Values(array)[size_t(i)] = Value::Ref(pair);
        }
        pairs = Value::Ref(array);
    }
    ObjectIndex obj = m_graph.AddClassObject(cls);
    auto members = m_graph.Values(obj);
    members[0] = Value::Int32(count);
    members[1] = Value::Ref(m_comparer);
    members[2] = Value::Int32(hashSize);
    if (withPairs)
    {
        members[3] = pairs;
    }
    return Value::Ref(obj);
}

std::string EntryPath(const std::string& path, std::string_view key)
{
    return path + "[\"" + engine::Printable(key, 64) + "\"]";
}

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

Result<ObjectIndex> FormReader::Record(const Value& v, std::string_view className, const std::string& path) const
{
    if (v.IsNull())
    {
        return engine::nrbf::kNoObject;
    }
    if (!v.IsObject() || m_graph.Get(v.Object()).kind != ObjectKind::Class ||
        m_graph.ClassOf(v.Object()).name != className)
    {
        return Error{path + ": expected a " + std::string(className) + " record, found " + Describe(v)};
    }
    return v.Object();
}

Result<const Value*> FormReader::Member(ObjectIndex obj, std::string_view name, const std::string& path) const
{
    const Value* v = m_graph.Member(obj, name);
    if (v == nullptr)
    {
        return Error{path + ": the " + engine::Printable(m_graph.ClassOf(obj).name) + " record has no member '" +
                     std::string(name) + "'"};
    }
    return v;
}

Result<const Value*> FormReader::Primitive(ObjectIndex obj, std::string_view name, PrimitiveType type,
                                           const std::string& path) const
{
    Result<const Value*> m = Member(obj, name, path);
    if (!m)
    {
        return m;
    }
    const Value* v = m.Value();
    if (!v->IsPrimitive() || v->GetPrimitiveType() != type)
    {
        return Error{path + "." + std::string(name) + ": expected " + PrimitiveTypeName(type) + ", found " +
                     Describe(*v)};
    }
    return v;
}

Result<int32_t> FormReader::Int32(ObjectIndex obj, std::string_view name, const std::string& path) const
{
    auto v = Primitive(obj, name, PrimitiveType::Int32, path);
    if (!v)
    {
        return Error{v.ErrorMessage()};
    }
    return v.Value()->AsInt32();
}

Result<int64_t> FormReader::Int64(ObjectIndex obj, std::string_view name, const std::string& path) const
{
    auto v = Primitive(obj, name, PrimitiveType::Int64, path);
    if (!v)
    {
        return Error{v.ErrorMessage()};
    }
    return v.Value()->AsInt64();
}

Result<bool> FormReader::Bool(ObjectIndex obj, std::string_view name, const std::string& path) const
{
    auto v = Primitive(obj, name, PrimitiveType::Boolean, path);
    if (!v)
    {
        return Error{v.ErrorMessage()};
    }
    return v.Value()->AsBool();
}

Result<engine::nrbf::DateTime> FormReader::Date(ObjectIndex obj, std::string_view name, const std::string& path) const
{
    auto v = Primitive(obj, name, PrimitiveType::DateTime, path);
    if (!v)
    {
        return Error{v.ErrorMessage()};
    }
    return v.Value()->AsDate();
}

Result<std::string> FormReader::String(ObjectIndex obj, std::string_view name, const std::string& path) const
{
    auto s = OptionalString(obj, name, path);
    if (!s)
    {
        return Error{s.ErrorMessage()};
    }
    return s.Value() ? std::move(*s.Value()) : std::string();
}

Result<std::optional<std::string>> FormReader::OptionalString(ObjectIndex obj, std::string_view name,
                                                              const std::string& path) const
{
    Result<const Value*> m = Member(obj, name, path);
    if (!m)
    {
        return Error{m.ErrorMessage()};
    }
    const Value* v = m.Value();
    if (v->IsNull())
    {
        return std::optional<std::string>();
    }
    if (!v->IsObject() || m_graph.Get(v->Object()).kind != ObjectKind::String)
    {
        return Error{path + "." + std::string(name) + ": expected a string, found " + Describe(*v)};
    }
    return std::optional<std::string>(m_graph.Get(v->Object()).text);
}

Result<int32_t> FormReader::Enum(const Value& v, std::string_view enumClass, const std::string& path) const
{
    if (v.IsPrimitive() && v.GetPrimitiveType() == PrimitiveType::Int32)
    {
        return v.AsInt32();
    }
    Result<ObjectIndex> rec = Record(v, enumClass, path);
    if (!rec)
    {
        return Error{rec.ErrorMessage()};
    }
    if (rec.Value() == engine::nrbf::kNoObject)
    {
        return Error{path + ": expected a " + std::string(enumClass) + " value, found null"};
    }
    return Int32(rec.Value(), "value__", path);
}

Result<std::optional<std::vector<int32_t>>> FormReader::ListInt32(const Value& v, const std::string& path) const
{
    if (v.IsNull())
    {
        return std::optional<std::vector<int32_t>>();
    }
    if (!v.IsObject() || m_graph.Get(v.Object()).kind != ObjectKind::Class ||
        !m_graph.ClassOf(v.Object()).name.starts_with(kListPrefix))
    {
        return Error{path + ": expected a List<int>, found " + Describe(v)};
    }
    ObjectIndex obj = v.Object();
    Result<const Value*> items = Member(obj, "_items", path);
    if (!items)
    {
        return Error{items.ErrorMessage()};
    }
    Result<int32_t> size = Int32(obj, "_size", path);
    if (!size)
    {
        return Error{size.ErrorMessage()};
    }
    const Value* iv = items.Value();
    if (!iv->IsObject() || m_graph.Get(iv->Object()).kind != ObjectKind::Array ||
        m_graph.ArrayOf(iv->Object()).itemType.binaryType != BinaryType::Primitive ||
        m_graph.ArrayOf(iv->Object()).itemType.primitive != PrimitiveType::Int32)
    {
        return Error{path + "._items: expected an Int32 array, found " + Describe(*iv)};
    }
    auto elements = m_graph.Values(iv->Object());
    if (size.Value() < 0 || size_t(size.Value()) > elements.size())
    {
        return Error{path + "._size: " + std::to_string(size.Value()) + " is outside the array of " +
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

Result<std::optional<std::vector<std::pair<std::string, Value>>>>
FormReader::Map(const Value& v, const std::string& path, std::vector<std::string>& dropped) const
{
    using Entries = std::vector<std::pair<std::string, Value>>;
    if (v.IsNull())
    {
        return std::optional<Entries>();
    }
    if (!v.IsObject() || m_graph.Get(v.Object()).kind != ObjectKind::Class ||
        !m_graph.ClassOf(v.Object()).name.starts_with(kDictionaryPrefix))
    {
        return Error{path + ": expected a Dictionary, found " + Describe(v)};
    }
    Entries out;
    const Value* pairs = m_graph.Member(v.Object(), "KeyValuePairs");
    if (pairs == nullptr || pairs->IsNull())
    {
        return std::optional<Entries>(std::move(out)); // a map that never held an entry
    }
    if (!pairs->IsObject() || m_graph.Get(pairs->Object()).kind != ObjectKind::Array)
    {
        return Error{path + ".KeyValuePairs: expected an array, found " + Describe(*pairs)};
    }
    auto elements = m_graph.Values(pairs->Object());
    out.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const Value& e = elements[i];
        std::string where = path + "[" + std::to_string(i) + "]";
        if (!e.IsObject() || m_graph.Get(e.Object()).kind != ObjectKind::Class)
        {
            dropped.push_back(where + ": expected a key/value pair, found " + Describe(e));
            continue;
        }
        const Value* key = m_graph.Member(e.Object(), "key");
        const Value* value = m_graph.Member(e.Object(), "value");
        if (key == nullptr || value == nullptr)
        {
            dropped.push_back(where + ": the " + engine::Printable(m_graph.ClassOf(e.Object()).name) +
                              " record lacks 'key' or 'value'");
            continue;
        }
        if (!key->IsObject() || m_graph.Get(key->Object()).kind != ObjectKind::String)
        {
            dropped.push_back(where + ".key: expected a string, found " + Describe(*key));
            continue;
        }
        const std::string& k = m_graph.Get(key->Object()).text;
        if (std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == k; }))
        {
            dropped.push_back(EntryPath(path, k) + ": the key appears twice; the later entry is dropped");
            continue;
        }
        out.emplace_back(k, *value);
    }
    return std::optional<Entries>(std::move(out));
}

} // namespace records_detail
