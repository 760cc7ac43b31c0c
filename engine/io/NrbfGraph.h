// The generic object graph of an [MS-NRBF] stream: class declarations, objects (class instances,
// strings, arrays) and member values, with references held as object indexes so shared and cyclic
// objects need no special case. NrbfReader fills it, NrbfWriter encodes it, record mappings build
// it. It never reads or writes bytes itself.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf
{

/// Record type bytes of the format (RecordTypeEnumeration).
enum class RecordType : uint8_t
{
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// The record type's name, or "unknown record type" for a byte the format does not define.
const char* RecordTypeName(uint8_t recordType);

/// How a member or array item is typed (BinaryTypeEnumeration).
enum class BinaryType : uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// Primitive types (PrimitiveTypeEnumeration); None is ours and marks "not primitive".
enum class PrimitiveType : uint8_t
{
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// The primitive type's name ("Int32"), or "invalid".
const char* PrimitiveTypeName(PrimitiveType type);
/// True for the types a member or array element may have (Boolean..UInt64 without 4).
bool IsValuePrimitive(PrimitiveType type);

/// Shapes of a BinaryArray record (BinaryArrayTypeEnumeration).
enum class ArrayKind : uint8_t
{
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// The kind bits of a date-time value.
enum class DateTimeKind : uint8_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

/// A date-time as the format stores it: 62 bits of 100-ns ticks since 0001-01-01, 2 bits of kind.
struct DateTime
{
    int64_t ticks = 0;                             ///< [0, 2^62)
    DateTimeKind kind = DateTimeKind::Unspecified; ///< kind bits; raw value 3 reads as Local

    /// The 64-bit value written to the stream.
    uint64_t ToRaw() const { return (static_cast<uint64_t>(ticks) & 0x3FFFFFFFFFFFFFFFull) | (uint64_t(kind) << 62); }
    /// Splits a stream value into ticks and kind.
    static DateTime FromRaw(uint64_t raw)
    {
        uint8_t k = static_cast<uint8_t>(raw >> 62);
        return {static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull), k == 3 ? DateTimeKind::Local : DateTimeKind(k)};
    }
    bool operator==(const DateTime&) const = default;
};

/// The declared type of a member or of array items: a binary type plus its additional info.
struct TypeRef
{
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None; ///< for Primitive and PrimitiveArray
    std::string className;                         ///< for SystemClass and Class
    std::string library;                           ///< for Class: the library's full name

    bool operator==(const TypeRef&) const = default;
};

/// One member of a class: its name and declared type.
struct MemberDecl
{
    std::string name;
    TypeRef type;

    bool operator==(const MemberDecl&) const = default;
};

/// A class as a class record declares it. An empty library means a system class.
struct ClassDecl
{
    std::string name;
    std::string library;        ///< full library name; empty for system classes
    bool hasMemberTypes = true; ///< false for the *WithMembers records (no type info)
    std::vector<MemberDecl> members;

    /// True for classes of the system library (no BinaryLibrary record).
    bool IsSystem() const { return library.empty(); }
    /// Index of the member called `memberName`, or -1.
    int FindMember(std::string_view memberName) const;
};

/// Index of an object in its Graph.
using ObjectIndex = uint32_t;
/// Index of a class declaration in its Graph.
using ClassIndex = uint32_t;
/// No object.
inline constexpr ObjectIndex kNoObject = UINT32_MAX;

/// A member value or array element: null, a primitive, or a reference to an object of the graph.
class Value
{
public:
    enum class Kind : uint8_t
    {
        Null,
        Primitive,
        Object,
    };

    /// The null value.
    Value() = default;
    /// A primitive of `type` whose value is `bits` (integers sign-extended, floats as IEEE bits,
    /// Char as a code point, DateTime raw). A Decimal's text is the string object `decimalText`.
    static Value Primitive(PrimitiveType type, uint64_t bits, ObjectIndex decimalText = kNoObject);
    /// A Boolean.
    static Value Bool(bool v) { return Primitive(PrimitiveType::Boolean, v ? 1 : 0); }
    /// An Int32.
    static Value Int32(int32_t v) { return Primitive(PrimitiveType::Int32, static_cast<uint64_t>(int64_t(v))); }
    /// An Int64.
    static Value Int64(int64_t v) { return Primitive(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
    /// A DateTime.
    static Value Date(DateTime v) { return Primitive(PrimitiveType::DateTime, v.ToRaw()); }
    /// A reference to object `index` (kNoObject gives null).
    static Value Ref(ObjectIndex index);

    /// What the value holds.
    Kind GetKind() const { return m_kind; }
    /// True for null.
    bool IsNull() const { return m_kind == Kind::Null; }
    /// True for a primitive.
    bool IsPrimitive() const { return m_kind == Kind::Primitive; }
    /// True for a reference to an object.
    bool IsObject() const { return m_kind == Kind::Object; }
    /// The primitive type; None unless IsPrimitive().
    PrimitiveType GetPrimitiveType() const { return m_primitive; }
    /// The raw bits of a primitive.
    uint64_t Bits() const { return m_bits; }
    /// The referenced object (or a Decimal's text object); kNoObject otherwise.
    ObjectIndex Object() const { return m_object; }

    /// The bits as an Int32 (meaningful for Int32 primitives).
    int32_t AsInt32() const { return static_cast<int32_t>(m_bits); }
    /// The bits as an Int64 (meaningful for Int64 primitives).
    int64_t AsInt64() const { return static_cast<int64_t>(m_bits); }
    /// The bits as a Boolean.
    bool AsBool() const { return m_bits != 0; }
    /// The bits as a DateTime.
    DateTime AsDate() const { return DateTime::FromRaw(m_bits); }

    bool operator==(const Value&) const = default;

private:
    uint64_t m_bits = 0;
    ObjectIndex m_object = kNoObject;
    Kind m_kind = Kind::Null;
    PrimitiveType m_primitive = PrimitiveType::None;
};

/// What an object is.
enum class ObjectKind : uint8_t
{
    Class,
    String,
    Array,
};

/// The shape of an array object: kind, lengths, lower bounds and item type.
struct ArrayInfo
{
    ArrayKind kind = ArrayKind::Single;
    std::vector<int32_t> lengths;     ///< one per dimension
    std::vector<int32_t> lowerBounds; ///< one per dimension for the *Offset kinds, else empty
    TypeRef itemType;
};

/// One object of the graph. Members and elements live in the graph's value pool.
struct Object
{
    ObjectKind kind = ObjectKind::Class;
    bool nested = false;  ///< a value type: written inside the record that uses it, not by reference
    int32_t streamId = 0; ///< the object id it had in the decoded stream; 0 when built in memory
    uint32_t info = 0;    ///< ClassIndex for Class, index into arrays for Array
    uint32_t first = 0;   ///< first member or element in the value pool
    uint32_t count = 0;   ///< number of members or elements
    std::string text;     ///< String: UTF-8 bytes as stored
};

/// An object graph with one root. Owns every object and value; declarations may be shared with other
/// graphs (they never change once added).
class Graph
{
public:
    /// Adds a class declaration and returns its index.
    ClassIndex AddClass(ClassDecl decl);
    /// Adds a declaration shared with other graphs (a fixed schema made once) and returns its index.
    ClassIndex AddClass(std::shared_ptr<const ClassDecl> decl);
    /// Adds a string object.
    ObjectIndex AddString(std::string text);
    /// Adds an instance of class `cls` with every member null; fill them through Values().
    ObjectIndex AddClassObject(ClassIndex cls, bool nested = false);
    /// Adds an array with `count` null elements (count = product of the lengths).
    ObjectIndex AddArray(ArrayInfo info, uint32_t count);

    /// Members of a class object or elements of an array.
    std::span<Value> Values(ObjectIndex index);
    /// Members of a class object or elements of an array.
    std::span<const Value> Values(ObjectIndex index) const;
    /// The object at `index` (must be < ObjectCount()).
    const Object& Get(ObjectIndex index) const { return m_objects[index]; }
    /// The object at `index`, for changes.
    Object& GetMutable(ObjectIndex index) { return m_objects[index]; }
    /// The class of a class object.
    const ClassDecl& ClassOf(ObjectIndex index) const { return *m_classes[m_objects[index].info]; }
    /// A class declaration by index.
    const ClassDecl& Class(ClassIndex index) const { return *m_classes[index]; }
    /// The shape of an array object.
    const ArrayInfo& ArrayOf(ObjectIndex index) const { return m_arrays[m_objects[index].info]; }
    /// The value of member `name` of class object `index`, or null when it has no such member.
    const Value* Member(ObjectIndex index, std::string_view name) const;

    /// Number of objects.
    size_t ObjectCount() const { return m_objects.size(); }
    /// Number of class declarations.
    size_t ClassCount() const { return m_classes.size(); }
    /// Number of member and element slots of all objects.
    size_t ValueCount() const { return m_values.size(); }
    /// The root object (kNoObject until set).
    ObjectIndex Root() const { return m_root; }
    /// Makes `root` the object the stream's header names.
    void SetRoot(ObjectIndex root) { m_root = root; }
    /// Reserves room for the given numbers of objects and values.
    void Reserve(size_t objects, size_t values);

private:
    std::vector<std::shared_ptr<const ClassDecl>> m_classes; ///< never null
    std::vector<ArrayInfo> m_arrays;
    std::vector<Object> m_objects;
    std::vector<Value> m_values;
    ObjectIndex m_root = kNoObject;
};

} // namespace engine::nrbf
