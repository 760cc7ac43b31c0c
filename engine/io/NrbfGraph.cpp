/*
 * Keeps the graph in flat vectors: an object names its class or array shape by index and its
 * members or elements as one slice of a shared value pool. The Add functions append and hand back
 * the new index, so a class must be added before its instances. Indexes stay valid as the graph
 * grows, but spans, pointers and references into the vectors do not survive an addition that
 * reallocates them.
 */
#include "engine/io/NrbfGraph.h"

namespace engine::nrbf
{

const char* RecordTypeName(uint8_t recordType)
{
    switch (recordType)
    {
    case 0: return "SerializationHeader";
    case 1: return "ClassWithId";
    case 2: return "SystemClassWithMembers";
    case 3: return "ClassWithMembers";
    case 4: return "SystemClassWithMembersAndTypes";
    case 5: return "ClassWithMembersAndTypes";
    case 6: return "BinaryObjectString";
    case 7: return "BinaryArray";
    case 8: return "MemberPrimitiveTyped";
    case 9: return "MemberReference";
    case 10: return "ObjectNull";
    case 11: return "MessageEnd";
    case 12: return "BinaryLibrary";
    case 13: return "ObjectNullMultiple256";
    case 14: return "ObjectNullMultiple";
    case 15: return "ArraySinglePrimitive";
    case 16: return "ArraySingleObject";
    case 17: return "ArraySingleString";
    case 21: return "MethodCall";
    case 22: return "MethodReturn";
    default: return "unknown record type";
    }
}

const char* PrimitiveTypeName(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    default: return "invalid";
    }
}

// The numbering has a hole at 4, and Null (17) and String (18) are left out because they cannot
// type a plain value.
bool IsValuePrimitive(PrimitiveType type)
{
    auto v = static_cast<uint8_t>(type);
    return v >= 1 && v <= 16 && v != 4;
}

int ClassDecl::FindMember(std::string_view memberName) const
{
    for (size_t i = 0; i < members.size(); ++i)
    {
        if (members[i].name == memberName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Value Value::Primitive(PrimitiveType type, uint64_t bits, ObjectIndex decimalText)
{
    Value v;
    v.m_kind = Kind::Primitive;
    v.m_primitive = type;
    v.m_bits = bits;
    v.m_object = decimalText;
    return v;
}

Value Value::Ref(ObjectIndex index)
{
    Value v;
    if (index != kNoObject)
    {
        v.m_kind = Kind::Object;
        v.m_object = index;
    }
    return v;
}

ClassIndex Graph::AddClass(ClassDecl decl) { return AddClass(std::make_shared<const ClassDecl>(std::move(decl))); }

// The declaration must not be null, since the accessors dereference it unchecked. Equal
// declarations are not merged; each call yields a new index.
ClassIndex Graph::AddClass(std::shared_ptr<const ClassDecl> decl)
{
    m_classes.push_back(std::move(decl));
    return static_cast<ClassIndex>(m_classes.size() - 1);
}

ObjectIndex Graph::AddString(std::string text)
{
    Object& o = m_objects.emplace_back();
    o.kind = ObjectKind::String;
    o.text = std::move(text);
    return static_cast<ObjectIndex>(m_objects.size() - 1);
}

// The slice starts at the old end of the pool, so `first` has to be taken before the resize. With
// 10 values in the pool and a class of 3 members, first = 10, count = 3 and the pool grows to 13.
// `cls` must be an index AddClass returned.
ObjectIndex Graph::AddClassObject(ClassIndex cls, bool nested)
{
    Object& o = m_objects.emplace_back();
    o.kind = ObjectKind::Class;
    o.nested = nested;
    o.info = cls;
    o.first = static_cast<uint32_t>(m_values.size());
    o.count = static_cast<uint32_t>(m_classes[cls]->members.size());
    m_values.resize(m_values.size() + o.count);
    return static_cast<ObjectIndex>(m_objects.size() - 1);
}

// `count` is taken as given and not compared with the lengths in `info`; a caller that passes a
// different product gets a slice that disagrees with the shape.
ObjectIndex Graph::AddArray(ArrayInfo info, uint32_t count)
{
    m_arrays.push_back(std::move(info));
    Object& o = m_objects.emplace_back();
    o.kind = ObjectKind::Array;
    o.info = static_cast<uint32_t>(m_arrays.size() - 1);
    o.first = static_cast<uint32_t>(m_values.size());
    o.count = count;
    m_values.resize(m_values.size() + count);
    return static_cast<ObjectIndex>(m_objects.size() - 1);
}

// The span points into the shared pool, so fetch it again after adding any class object or array.
// A string object has count 0 and yields an empty span.
std::span<Value> Graph::Values(ObjectIndex index)
{
    const Object& o = m_objects[index];
    return {m_values.data() + o.first, o.count};
}

std::span<const Value> Graph::Values(ObjectIndex index) const
{
    const Object& o = m_objects[index];
    return {m_values.data() + o.first, o.count};
}

const Value* Graph::Member(ObjectIndex index, std::string_view name) const
{
    const Object& o = m_objects[index];
    // For an array `info` indexes the shapes, not the classes, so the kind has to be checked
    // before it is used as a class index.
    if (o.kind != ObjectKind::Class)
    {
        return nullptr;
    }
    int i = m_classes[o.info]->FindMember(name);
    return i < 0 ? nullptr : &m_values[o.first + static_cast<uint32_t>(i)];
}

// Only capacity changes, so a low estimate costs reallocations and nothing else. Classes get room
// for half the object count plus 4; array shapes get none.
void Graph::Reserve(size_t objects, size_t values)
{
    m_classes.reserve(objects / 2 + 4);
    m_objects.reserve(objects);
    m_values.reserve(values);
}

} // namespace engine::nrbf
