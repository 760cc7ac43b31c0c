// The standard serialised forms of the framework types inside the save and currency files
// (string-keyed Dictionary, List<int>, enumerations, the shared string comparer), for building a
// graph from records and for reading records out of a decoded graph with messages that name the
// class and member. Private to game/progress/records.
#pragma once

#include "engine/io/NrbfGraph.h"
#include "engine/io/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace records_detail
{

using engine::nrbf::ClassIndex;
using engine::nrbf::Graph;
using engine::nrbf::ObjectIndex;
using engine::nrbf::TypeRef;
using engine::nrbf::Value;

/// "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, ...],[V, LIBRARY]]".
std::string DictionaryName(std::string_view valueClass, std::string_view library);
/// The KeyValuePair`2 name of the same instantiation.
std::string KeyValuePairName(std::string_view valueClass, std::string_view library);
/// The bucket count of a Dictionary after `count` insertions into an empty one (0 for none).
int32_t DictionaryHashSize(int32_t count);
/// The capacity of a List after `count` additions to an empty one.
int32_t ListCapacity(int32_t count);

/// Builds a graph the way the game's objects look to the formatter; strings are shared by value
/// as the game's literals are.
class GraphBuilder
{
public:
    explicit GraphBuilder(std::string library) : m_library(std::move(library)) {}

    Graph& GetGraph() { return m_graph; }
    const std::string& Library() const { return m_library; }
    /// A Class type reference to record class `name` of the game's library.
    TypeRef ClassType(std::string_view name) const;
    /// The declaration `key`, made by `make()` the first time.
    template <class F> ClassIndex Class(std::string_view key, F&& make)
    {
        for (const auto& [k, idx] : m_classes)
        {
            if (k == key)
            {
                return idx;
            }
        }
        ClassIndex idx = m_graph.AddClass(make());
        m_classes.emplace_back(std::string(key), idx);
        return idx;
    }
    /// A record class of the game's library whose members (name, type) `members()` lists.
    template <class F> ClassIndex RecordClass(std::string_view name, F&& members)
    {
        return Class(name,
                     [&]
                     {
                         engine::nrbf::ClassDecl d;
                         d.name = std::string(name);
                         d.library = m_library;
                         for (auto& [n, t] : members())
                         {
                             d.members.push_back(engine::nrbf::MemberDecl{std::move(n), std::move(t)});
                         }
                         return d;
                     });
    }
    /// A string value, shared with every equal string already in the graph. `text` must outlive
    /// the builder (it is the records' own string).
    Value String(const std::string& text);
    /// An enumeration value of record class `enumClass`.
    Value Enum(const std::string& enumClass, int32_t value);
    /// A List<int> value (null when absent).
    Value ListInt32(const std::optional<std::vector<int32_t>>& list);
    /// A Dictionary<string, V> value with entries (key, value) in order.
    Value Dictionary(std::string_view valueClass, const TypeRef& valueType,
                     const std::vector<std::pair<const std::string*, Value>>& entries);

private:
    std::string m_library;
    Graph m_graph;
    std::vector<std::pair<std::string, ClassIndex>> m_classes;
    std::unordered_map<std::string_view, ObjectIndex> m_strings;
    ObjectIndex m_comparer = engine::nrbf::kNoObject;
};

/// Reads record members out of a decoded graph; every error names the path to the member.
class FormReader
{
public:
    explicit FormReader(const Graph& graph) : m_graph(graph) {}

    /// How a value looks, for messages: "null", "an Int32", "a string", "a PlayerData record".
    std::string Describe(const Value& v) const;
    /// The class object `v` refers to, which must be of class `className` (library ignored); a
    /// null value gives kNoObject.
    engine::Result<ObjectIndex> Record(const Value& v, std::string_view className, const std::string& path) const;
    /// Member `name` of class object `obj`.
    engine::Result<const Value*> Member(ObjectIndex obj, std::string_view name, const std::string& path) const;
    engine::Result<int32_t> Int32(ObjectIndex obj, std::string_view name, const std::string& path) const;
    engine::Result<int64_t> Int64(ObjectIndex obj, std::string_view name, const std::string& path) const;
    engine::Result<bool> Bool(ObjectIndex obj, std::string_view name, const std::string& path) const;
    engine::Result<engine::nrbf::DateTime> Date(ObjectIndex obj, std::string_view name, const std::string& path) const;
    /// A string member; a null string reads as "".
    engine::Result<std::string> String(ObjectIndex obj, std::string_view name, const std::string& path) const;
    /// A string member that may be null.
    engine::Result<std::optional<std::string>> OptionalString(ObjectIndex obj, std::string_view name,
                                                              const std::string& path) const;
    /// The int32 `value__` of an enumeration value `v` of class `enumClass`.
    engine::Result<int32_t> Enum(const Value& v, std::string_view enumClass, const std::string& path) const;
    /// A List<int>; null gives nothing.
    engine::Result<std::optional<std::vector<int32_t>>> ListInt32(const Value& v, const std::string& path) const;
    /// The entries of a Dictionary<string, V> in stored order; null gives nothing. Bad entries
    /// (null, no string key, a repeated key) are left out and described in `dropped`.
    engine::Result<std::optional<std::vector<std::pair<std::string, Value>>>>
    Map(const Value& v, const std::string& path, std::vector<std::string>& dropped) const;

private:
    engine::Result<const Value*> Primitive(ObjectIndex obj, std::string_view name, engine::nrbf::PrimitiveType type,
                                           const std::string& path) const;
    const Graph& m_graph;
};

/// `path` + "[\"key\"]" with the key escaped for reading.
std::string EntryPath(const std::string& path, std::string_view key);

} // namespace records_detail
