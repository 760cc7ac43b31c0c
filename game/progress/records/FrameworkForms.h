// The standard serialised forms of the framework types inside the save and currency files
// (string-keyed Dictionary, List<int>, enumerations, the shared string comparer), the member tables
// of the save records (each member's name and form written once, for writing and for reading), and
// the graph builder and reader over them, whose messages name the class and member. Private to
// game/progress/records.
#pragma once

#include "engine/io/NrbfGraph.h"
#include "engine/io/Result.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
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

/// How a record member is stored.
enum class FieldForm : uint8_t
{
    Int32,
    Int64,
    Bool,
    Date,
    String,
    Record,     ///< a record (or enumeration) class of the game's library, named by `className`
    Map,        ///< a Dictionary<string, V> of record class `className`
    ListInt32,  ///< a List<int>
    Int32Array, ///< an Int32 array (the items a List<int> keeps)
};

/// One member of a record class: its name, its form and, for Record and Map, the record class.
struct Field
{
    std::string_view name;
    FieldForm form;
    std::string_view className = {};
};

/// Most members a record class of the tables has.
inline constexpr size_t kMaxFields = 8;

/// A record class and its members in declaration order: the one place their names are written.
struct RecordFields
{
    std::string_view className;
    std::span<const Field> fields;
};

/// Where a value sits in the file ("SaveData.GameStats[\"STAT_X\"].statCount"), kept as a chain
/// of parts on the reader's stack and spelt out only when a message needs it.
class Path
{
public:
    explicit Path(std::string_view root) : m_text(root) {}
    /// This path + "." + `name`.
    Path Member(std::string_view name) const { return Path(this, Part::Member, name); }
    /// This path + "[\"key\"]" (the key escaped for reading).
    Path Entry(std::string_view key) const { return Path(this, Part::Entry, key); }
    /// This path + "[index]".
    Path Item(size_t index) const
    {
        Path p(this, Part::Item, {});
        p.m_index = index;
        return p;
    }
    /// The path as text.
    std::string Text() const;

private:
    enum class Part : uint8_t
    {
        Root,
        Member,
        Entry,
        Item,
    };
    Path(const Path* parent, Part part, std::string_view text) : m_parent(parent), m_part(part), m_text(text) {}

    const Path* m_parent = nullptr;
    Part m_part = Part::Root;
    std::string_view m_text;
    size_t m_index = 0;
};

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
    /// The declaration of record class `fields` in the game's library.
    ClassIndex RecordClass(const RecordFields& fields);
    /// A new object of record class `fields` holding `values` in table order.
    Value Record(const RecordFields& fields, std::initializer_list<Value> values);
    /// A string value, shared with every equal string already in the graph. `text` must outlive
    /// the builder (it is the records' own string).
    Value String(const std::string& text);
    /// An enumeration value of record class `enumClass`.
    Value Enum(const std::string& enumClass, int32_t value);
    /// A List<int> value (null when absent).
    Value ListInt32(const std::optional<std::vector<int32_t>>& list);
    /// A Dictionary<string, V> of record class `valueClass` with entries (key, value) in order.
    Value Dictionary(std::string_view valueClass, const std::vector<std::pair<const std::string*, Value>>& entries);

private:
    enum class Form : uint8_t
    {
        Record,
        Dictionary,
        DictionaryWithPairs,
        Pair,
        List,
        Comparer,
    };
    /// The declaration of form `form` for `name`, shared through the library's schema.
    ClassIndex Class(Form form, std::string_view name, const RecordFields* fields = nullptr);

    struct Known
    {
        Form form;
        std::string name; ///< a copy: an enumeration's class name may be a caller's temporary
        ClassIndex index;
    };
    std::string m_library;
    Graph m_graph;
    std::vector<Known> m_classes;
    std::unordered_map<std::string_view, ObjectIndex> m_strings;
    ObjectIndex m_comparer = engine::nrbf::kNoObject;
};

/// The members of one record object in the order of its table (null where the object lacks one).
struct Members
{
    ObjectIndex object = engine::nrbf::kNoObject;
    const RecordFields* fields = nullptr;
    std::array<const Value*, kMaxFields> at{};
};

/// Reads record members out of a decoded graph; every error names the path to the member. Each
/// class record's members are matched to a table once, however many objects share it.
class FormReader
{
public:
    explicit FormReader(const Graph& graph) : m_graph(graph) {}

    /// How a value looks, for messages: "null", "an Int32", "a string", "a PlayerData record".
    std::string Describe(const Value& v) const;
    /// The members of the object `v` refers to, which must be of record class `fields` (library
    /// ignored); a null value gives Members with no object.
    engine::Result<Members> Record(const Value& v, const RecordFields& fields, const Path& path) const;
    /// Member `field` (an index into the table) of `m`.
    engine::Result<const Value*> Member(const Members& m, size_t field, const Path& path) const;
    engine::Result<int32_t> Int32(const Members& m, size_t field, const Path& path) const;
    engine::Result<int64_t> Int64(const Members& m, size_t field, const Path& path) const;
    engine::Result<bool> Bool(const Members& m, size_t field, const Path& path) const;
    engine::Result<engine::nrbf::DateTime> Date(const Members& m, size_t field, const Path& path) const;
    /// A string member; a null string reads as "".
    engine::Result<std::string> String(const Members& m, size_t field, const Path& path) const;
    /// A string member that may be null.
    engine::Result<std::optional<std::string>> OptionalString(const Members& m, size_t field, const Path& path) const;
    /// The int32 `value__` of an enumeration value `v` of class `enumClass`.
    engine::Result<int32_t> Enum(const Value& v, std::string_view enumClass, const Path& path) const;
    /// A List<int>; null gives nothing.
    engine::Result<std::optional<std::vector<int32_t>>> ListInt32(const Value& v, const Path& path) const;
    /// The entries of a Dictionary<string, V> in stored order; null gives nothing. Bad entries
    /// (null, no string key, a repeated key) are left out and described in `dropped`.
    /// The keys are the graph's own text.
    engine::Result<std::optional<std::vector<std::pair<std::string_view, Value>>>>
    Map(const Value& v, const Path& path, std::vector<std::string>& dropped) const;

private:
    engine::Result<const Value*> Primitive(const Members& m, size_t field, engine::nrbf::PrimitiveType type,
                                           const Path& path) const;
    Members Layout(engine::nrbf::ObjectIndex object, const RecordFields& fields) const;

    const Graph& m_graph;
    struct ClassLayout
    {
        const Field* fields = nullptr; ///< the table the slots were found for
        std::array<int16_t, kMaxFields> slot{};
    };
    mutable std::vector<ClassLayout> m_layouts; ///< by class index
};

} // namespace records_detail
