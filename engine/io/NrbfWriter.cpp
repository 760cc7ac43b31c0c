/*
 * Turns a Graph into a stream of binary records and hands back either the complete bytes or an
 * error message. Encode creates one Emitter and calls Run, which writes the header and then works
 * through a queue that starts with the root. Class and Array write the queued objects and pass
 * each value to Slot, which writes it in place or writes a reference and adds the target to the
 * queue. The id counter, library list, class layouts and pending null count are shared by these
 * methods, so the order of calls decides the bytes.
 */
#include "engine/io/NrbfWriter.h"

#include "engine/io/Utf8.h"

#include <cstring>
#include <string>

// How the standard formatter numbers objects, reproduced here:
// - one counter, starting at 1, advances on every id lookup of a reference object (strings,
//   arrays, class instances, library names) except when the same object is looked up twice in a
//   row; a new object takes the counter's value before it advances;
// - a value type written inline takes the negated counter (which also advances);
// - a library takes an id from the same counter the first time a class of it is met: when an
//   object is taken from the queue, and for every member's class before the owner's class record;
// - objects other than strings and inline value types are queued at first reference and written
//   breadth first; strings are written where they are first used.
// Null array items of single-dimension arrays are run-length coded (ObjectNull,
// ObjectNullMultiple256, ObjectNullMultiple); other nulls are one ObjectNull each.

namespace engine::nrbf
{
namespace
{

// Thrown from any depth of the Class and Slot recursion and caught only in NrbfWriter::Encode,
// which turns the message into an Error.
struct Failure
{
    std::string message;
};

// Matches no real key: objects use their index, which is zero or more, and libraries use -1, -2
// and so on. The first Lookup therefore can't be taken for a repeat.
constexpr int64_t kNoKey = INT64_MIN;

// Holds the state of one encoding. Nothing resets the ids, queue or counter, so each stream needs
// a fresh Emitter and a single Run.
class Emitter
{
public:
    Emitter(const Graph& graph, std::vector<uint8_t>& out, uint32_t maxNesting)
        : m_graph(graph), m_out(out), m_maxNesting(maxNesting), m_ids(graph.ObjectCount(), 0)
    {
    }

    void Run();

private:
    void Byte(uint8_t b) { m_out.push_back(b); }
    void I32(int32_t v)
    {
        size_t n = m_out.size();
        m_out.resize(n + 4);
        std::memcpy(m_out.data() + n, &v, 4);
    }
    // Writes the low `bytes` bytes of v, so narrow values need no masking: 0x1234 with bytes = 2
    // gives 34 12.
    void Raw(uint64_t v, size_t bytes)
    {
        size_t n = m_out.size();
        m_out.resize(n + bytes);
        std::memcpy(m_out.data() + n, &v, bytes); // little-endian host
    }
    // The byte length goes first, seven bits at a time, low bits first, with the top bit set while
    // more follow. A length of 300 becomes AC 02; an empty string is the single byte 00.
    void String(const std::string& s)
    {
        uint32_t len = static_cast<uint32_t>(s.size());
        while (len >= 0x80)
        {
            Byte(uint8_t(len | 0x80));
            len >>= 7;
        }
        Byte(uint8_t(len));
        size_t n = m_out.size();
        m_out.resize(n + s.size());
        std::memcpy(m_out.data() + n, s.data(), s.size());
    }

    // Returns the id for `key`, assigning one if `stored` is still 0. The counter moves even when
    // the object already has an id: root takes 1, a string takes 2, a second reference to root
    // returns 1 but uses up 3, and the next new object gets 4.
    int32_t Lookup(int64_t key, int32_t& stored, bool& isNew)
    {
        // An immediate repeat leaves the counter alone; without this shortcut every later id would
        // shift.
        if (key == m_previousKey)
        {
            isNew = false;
            return m_previousId;
        }
        isNew = stored == 0;
        if (isNew)
        {
            stored = m_currentId;
        }
        ++m_currentId;
        m_previousKey = key;
        m_previousId = stored;
        return stored;
    }
    int32_t ObjectId(ObjectIndex obj, bool& isNew) { return Lookup(int64_t(obj), m_ids[obj], isNew); }
    int32_t LibraryId(const std::string& library);
    void FlushNulls();
    void Primitive(PrimitiveType type, const Value& v);
    void TypeInfo(const TypeRef& type);
    void Class(ObjectIndex obj, int32_t id, uint32_t depth);
    void Array(ObjectIndex obj, int32_t id);
    void Slot(const TypeRef* type, const Value& v, bool arrayItem, bool runLength, uint32_t depth,
              const ClassDecl* owner, size_t index);
    // Has to run before an index taken from a value is used with Get or m_ids, neither of which is
    // range-checked in this class.
    void CheckIndex(ObjectIndex obj) const
    {
        if (obj >= m_graph.ObjectCount())
        {
            throw Failure{"a value refers to object " + std::to_string(obj) + ", which the graph does not hold"};
        }
    }
    // A null owner means the value is an array item, so the message gives the index instead of a
    // class and member name.
    [[noreturn]] static void Fail(const ClassDecl* owner, size_t index, const std::string& what)
    {
        if (owner != nullptr)
        {
            throw Failure{"class " + owner->name + " member '" + owner->members[index].name + "': " + what};
        }
        throw Failure{"array item " + std::to_string(index) + ": " + what};
    }

    struct Library
    {
        const std::string* name;
        int32_t id;
    };
    struct Metadata
    {
        ClassIndex cls;
        int32_t id;
    };

    const Graph& m_graph;
    std::vector<uint8_t>& m_out;
    uint32_t m_maxNesting;
    // Id of each object by index; 0 means not assigned yet, which works because the counter starts
    // at 1. Inline value types never get an entry.
    std::vector<int32_t> m_ids;
    // Objects in the order they were first referenced. Entries are never removed; Run moves an
    // index along instead.
    std::vector<ObjectIndex> m_queue;
    std::vector<Library> m_libraries;
    // Holds at most one entry per class name: the layout last written in full and the id of the
    // object whose record carried it.
    std::vector<Metadata> m_metadata;
    int32_t m_currentId = 1;
    int64_t m_previousKey = kNoKey;
    int32_t m_previousId = 0;
    // Null array items counted but not yet written. FlushNulls must run before any other record
    // goes out, or the nulls would land behind the item they precede.
    uint32_t m_nullRun = 0;
};

// Returns the library's id and, on first use, writes its BinaryLibrary record on the spot. It must
// therefore have been called for a library before a record that mentions it is begun. An empty
// name gives 0 and writes nothing.
int32_t Emitter::LibraryId(const std::string& library)
{
    if (library.empty())
    {
        return 0;
    }
    for (const Library& lib : m_libraries)
    {
        // A known library returns here without reaching Lookup, so repeated use does not move the
        // counter.
        if (lib.name == &library || *lib.name == library)
        {
            return lib.id;
        }
    }
    int32_t stored = 0;
    bool isNew = false;
    // The key comes from the list size, -1 for the first library and -2 for the second, so it
    // never equals an object's key or an earlier library's.
    int32_t id = Lookup(-int64_t(m_libraries.size()) - 1, stored, isNew);
    m_libraries.push_back({&library, id});
    FlushNulls();
    Byte(uint8_t(RecordType::BinaryLibrary));
    I32(id);
    String(library);
    return id;
}

// Picks the record by run length: 1 null is a plain ObjectNull, 2 to 255 fit a one-byte count, and
// 256 or more take a four-byte count.
void Emitter::FlushNulls()
{
    if (m_nullRun == 0)
    {
        return;
    }
    if (m_nullRun == 1)
    {
        Byte(uint8_t(RecordType::ObjectNull));
    }
    else if (m_nullRun < 256)
    {
        Byte(uint8_t(RecordType::ObjectNullMultiple256));
        Byte(uint8_t(m_nullRun));
    }
    else
    {
        Byte(uint8_t(RecordType::ObjectNullMultiple));
        I32(int32_t(m_nullRun));
    }
    m_nullRun = 0;
}

void Emitter::Primitive(PrimitiveType type, const Value& v)
{
    uint64_t bits = v.Bits();
    switch (type)
    {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: Raw(bits, 1); break;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: Raw(bits, 2); break;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: Raw(bits, 4); break;
    case PrimitiveType::Char:
    {
        std::string bytes;
        utf8::AppendLoose(bytes, char32_t(bits)); // what the reader kept, surrogates included
        for (char b : bytes)
        {
            Byte(uint8_t(b));
        }
        break;
    }
    case PrimitiveType::Decimal:
        // A Decimal's value refers to a String object holding its digits. The text is written
        // straight into the record, so that object takes no id and no record of its own here.
        if (v.Object() == kNoObject || v.Object() >= m_graph.ObjectCount() ||
            m_graph.Get(v.Object()).kind != ObjectKind::String)
        {
            throw Failure{"a Decimal value has no text"};
        }
        String(m_graph.Get(v.Object()).text);
        break;
    default: Raw(bits, 8); break;
    }
}

void Emitter::TypeInfo(const TypeRef& type)
{
    switch (type.binaryType)
    {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: Byte(uint8_t(type.primitive)); break;
    case BinaryType::SystemClass: String(type.className); break;
    case BinaryType::Class:
        String(type.className);
        // This sits in the middle of a class or array record. Class and Array register the library
        // beforehand, so the call only looks up the id; a first use here would put a BinaryLibrary
        // record inside the unfinished one.
        I32(LibraryId(type.library));
        break;
    default: break;
    }
}

// Writes one member or array item. A null `type` means the class record carries no member types,
// so the value has to describe itself. `owner` and `index` serve only error messages.
void Emitter::Slot(const TypeRef* type, const Value& v, bool arrayItem, bool runLength, uint32_t depth,
                   const ClassDecl* owner, size_t index)
{
    // The type was already declared, so only the raw value follows, with no record byte. The check
    // matters because a reader takes the width from the declaration, and a mismatch would misalign
    // everything after it.
    if (type != nullptr && type->binaryType == BinaryType::Primitive)
    {
        if (!v.IsPrimitive() || v.GetPrimitiveType() != type->primitive)
        {
            Fail(owner, index,
                 std::string("declared ") + PrimitiveTypeName(type->primitive) + " but holds " +
                     (v.IsPrimitive() ? PrimitiveTypeName(v.GetPrimitiveType())
                      : v.IsNull()    ? "null"
                                      : "an object"));
        }
        Primitive(type->primitive, v);
        return;
    }
    if (v.IsNull())
    {
        // Only counted for now; the next non-null item or the end of the array writes the run.
        if (arrayItem && runLength)
        {
            ++m_nullRun;
        }
        else
        {
            FlushNulls();
            Byte(uint8_t(RecordType::ObjectNull));
        }
        return;
    }
    FlushNulls();
    bool objectSlot = type == nullptr || type->binaryType == BinaryType::Object;
    // A primitive in an object or untyped slot carries its own type byte, since no declaration
    // tells the reader how to decode it.
    if (v.IsPrimitive())
    {
        if (!objectSlot)
        {
            Fail(owner, index,
                 std::string("declared as a reference but holds a ") + PrimitiveTypeName(v.GetPrimitiveType()));
        }
        Byte(uint8_t(RecordType::MemberPrimitiveTyped));
        Byte(uint8_t(v.GetPrimitiveType()));
        Primitive(v.GetPrimitiveType(), v);
        return;
    }
    ObjectIndex obj = v.Object();
    CheckIndex(obj);
    const Object& o = m_graph.Get(obj);
    bool isNew = false;
    if (o.kind == ObjectKind::String)
    {
        int32_t id = ObjectId(obj, isNew);
        if (isNew)
        {
            Byte(uint8_t(RecordType::BinaryObjectString));
            I32(id);
            String(o.text);
        }
        else
        {
            Byte(uint8_t(RecordType::MemberReference));
            I32(id);
        }
        return;
    }
    // Written in place only where the slot declares a specific type; in an object or untyped slot
    // the same value goes by reference through the queue.
    if (o.kind == ObjectKind::Class && o.nested && !objectSlot)
    {
        // With the counter at 5 the object gets -5 and the next new id is 6. The id is taken
        // before Class runs, because Class may assign ids to libraries.
        int32_t id = -m_currentId;
        ++m_currentId;
        Class(obj, id, depth + 1);
        return;
    }
    int32_t id = ObjectId(obj, isNew);
    // Queued only on first sight, so shared and cyclic references end in a single record for the
    // object.
    if (isNew)
    {
        m_queue.push_back(obj);
    }
    Byte(uint8_t(RecordType::MemberReference));
    I32(id);
}

void Emitter::Class(ObjectIndex obj, int32_t id, uint32_t depth)
{
    // Queued objects start at depth 0 and each inline level adds 1. Inline objects have no entry
    // in m_ids to stop a repeat, so this limit is what ends a cycle among them.
    if (depth > m_maxNesting)
    {
        throw Failure{"objects nest deeper than " + std::to_string(m_maxNesting) +
                      " levels (or inline objects form a cycle)"};
    }
    const Object& o = m_graph.Get(obj);
    ClassIndex cls = o.info;
    const ClassDecl& decl = m_graph.Class(cls);
    std::span<const Value> values = m_graph.Values(obj);
    // Libraries of the members' classes come before the owner's record.
    for (size_t i = 0; i < values.size(); ++i)
    {
        const TypeRef& t = decl.members[i].type;
        // Declared primitives and strings never involve a library. Without declared types nothing
        // can be skipped, and the values themselves are examined.
        if (decl.hasMemberTypes && (t.binaryType == BinaryType::Primitive || t.binaryType == BinaryType::String))
        {
            continue;
        }
        const Value& v = values[i];
        if (v.IsObject())
        {
            CheckIndex(v.Object());
            const Object& m = m_graph.Get(v.Object());
            if (m.kind == ObjectKind::Class)
            {
                LibraryId(m_graph.ClassOf(v.Object()).library);
            }
            else if (m.kind == ObjectKind::Array &&
                     m_graph.ArrayOf(v.Object()).itemType.binaryType == BinaryType::Class)
            {
                LibraryId(m_graph.ArrayOf(v.Object()).itemType.library);
            }
        }
        // The declared type can differ from the value's class, and the value may be null, yet
        // TypeInfo will still name this library.
        if (decl.hasMemberTypes && t.binaryType == BinaryType::Class)
        {
            LibraryId(t.library);
        }
    }
    FlushNulls();
    // The pointer stays valid until it is used below, since nothing in between changes m_metadata.
    Metadata* found = nullptr;
    for (Metadata& m : m_metadata)
    {
        if (m.cls == cls || m_graph.Class(m.cls).name == decl.name)
        {
            found = &m;
            break;
        }
    }
    // A different ClassIndex with the same name can still share the layout if its members and
    // typing are equal. Otherwise the full layout is written again.
    if (found != nullptr && (found->cls == cls || (m_graph.Class(found->cls).members == decl.members &&
                                                   m_graph.Class(found->cls).hasMemberTypes == decl.hasMemberTypes)))
    {
        // The short form: the object's id, then the id of the earlier object whose record holds
        // the layout.
        Byte(uint8_t(RecordType::ClassWithId));
        I32(id);
        I32(found->id);
    }
    else
    {
        // Resolved before the record type byte, because a first use writes a record of its own.
        int32_t libraryId = LibraryId(decl.library);
        RecordType rt = decl.IsSystem() ? (decl.hasMemberTypes ? RecordType::SystemClassWithMembersAndTypes
                                                               : RecordType::SystemClassWithMembers)
                                        : (decl.hasMemberTypes ? RecordType::ClassWithMembersAndTypes
                                                               : RecordType::ClassWithMembers);
        Byte(uint8_t(rt));
        I32(id);
        String(decl.name);
        I32(int32_t(decl.members.size()));
        for (const MemberDecl& m : decl.members)
        {
            String(m.name);
        }
        // All the type bytes come first, then the extra details in the same member order; members
        // whose type needs none add nothing to the second list.
        if (decl.hasMemberTypes)
        {
            for (const MemberDecl& m : decl.members)
            {
                Byte(uint8_t(m.type.binaryType));
            }
            for (const MemberDecl& m : decl.members)
            {
                TypeInfo(m.type);
            }
        }
        if (!decl.IsSystem())
        {
            I32(libraryId);
        }
        // The newest layout replaces the old one. If two layouts of one name alternate, as in A,
        // B, A, each is written in full.
        if (found != nullptr)
        {
            *found = {cls, id};
        }
        else
        {
            m_metadata.push_back({cls, id});
        }
    }
    for (size_t i = 0; i < values.size(); ++i)
    {
        Slot(decl.hasMemberTypes ? &decl.members[i].type : nullptr, values[i], false, false, depth, &decl, i);
    }
}

void Emitter::Array(ObjectIndex obj, int32_t id)
{
    const ArrayInfo& info = m_graph.ArrayOf(obj);
    std::span<const Value> values = m_graph.Values(obj);
    const TypeRef& item = info.itemType;
    // A one-dimensional array with an offset kind but a lower bound of 0 is the same as a plain
    // one and is written as such.
    bool single = info.lengths.size() == 1 &&
                  (info.kind == ArrayKind::Single ||
                   (info.kind == ArrayKind::SingleOffset && info.lowerBounds.size() == 1 && info.lowerBounds[0] == 0));
    // Registers the library before the array record starts, as TypeInfo will need its id partway
    // through.
    if (item.binaryType == BinaryType::Class)
    {
        LibraryId(item.library);
    }
    FlushNulls();
    // These item types have compact records of their own; everything else, including several
    // dimensions, takes the general BinaryArray form.
    if (single && (item.binaryType == BinaryType::Primitive || item.binaryType == BinaryType::String ||
                   item.binaryType == BinaryType::Object))
    {
        Byte(uint8_t(item.binaryType == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                     : item.binaryType == BinaryType::String  ? RecordType::ArraySingleString
                                                              : RecordType::ArraySingleObject));
        I32(id);
        I32(int32_t(values.size()));
        if (item.binaryType == BinaryType::Primitive)
        {
            Byte(uint8_t(item.primitive));
        }
    }
    else
    {
        ArrayKind kind = single ? ArrayKind::Single : info.kind;
        Byte(uint8_t(RecordType::BinaryArray));
        I32(id);
        Byte(uint8_t(kind));
        I32(int32_t(info.lengths.size()));
        for (int32_t len : info.lengths)
        {
            I32(len);
        }
        if (kind == ArrayKind::SingleOffset || kind == ArrayKind::JaggedOffset || kind == ArrayKind::RectangularOffset)
        {
            for (size_t i = 0; i < info.lengths.size(); ++i)
            {
                // A missing lower bound is written as 0, keeping one bound per dimension.
                I32(i < info.lowerBounds.size() ? info.lowerBounds[i] : 0);
            }
        }
        Byte(uint8_t(item.binaryType));
        TypeInfo(item);
    }
    bool runLength = info.kind == ArrayKind::Single || info.kind == ArrayKind::SingleOffset;
    for (size_t i = 0; i < values.size(); ++i)
    {
        Slot(&item, values[i], true, runLength, 0, nullptr, i);
    }
    // Nulls at the end of the array have no later item to flush them, so they are written here,
    // before the next object's record.
    FlushNulls();
}

void Emitter::Run()
{
    ObjectIndex root = m_graph.Root();
    if (root == kNoObject || root >= m_graph.ObjectCount())
    {
        throw Failure{"the graph has no root object"};
    }
    bool isNew = false;
    // The header contains the root's id, so the root is looked up first and gets 1.
    int32_t rootId = ObjectId(root, isNew);
    Byte(uint8_t(RecordType::SerializedStreamHeader));
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    m_queue.push_back(root);
    // Writing an object may append to m_queue and move its storage, so the loop uses an index,
    // checks the size each time and copies the entry.
    for (size_t head = 0; head < m_queue.size(); ++head)
    {
        ObjectIndex obj = m_queue[head];
        const Object& o = m_graph.Get(obj);
        int32_t id = m_ids[obj];
        switch (o.kind)
        {
        // Only a root string gets here; Slot writes other strings where they are first used and
        // never queues them.
        case ObjectKind::String:
            Byte(uint8_t(RecordType::BinaryObjectString));
            I32(id);
            String(o.text);
            break;
        case ObjectKind::Class:
            // Gives the object's own library its id before Class reaches the libraries of its
            // members.
            LibraryId(m_graph.ClassOf(obj).library);
            Class(obj, id, 0);
            break;
        case ObjectKind::Array: Array(obj, id); break;
        }
    }
    FlushNulls();
    Byte(uint8_t(RecordType::MessageEnd));
}

} // namespace

Status NrbfWriter::Encode(const Graph& graph, std::vector<uint8_t>& out, uint32_t maxNesting)
{
    out.clear();
    // An estimate to cut down on reallocation; the vector still grows if the stream is larger.
    out.reserve(graph.ObjectCount() * 48 + graph.ClassCount() * 160 + graph.ValueCount() * 4 + 64);
    try
    {
        Emitter emitter(graph, out, maxNesting);
        emitter.Run();
        return {};
    }
    catch (const Failure& f)
    {
        // Drops the partly written stream, so after a Failure the caller finds `out` empty.
        out.clear();
        return Error{f.message};
    }
}

Result<std::vector<uint8_t>> NrbfWriter::Encode(const Graph& graph)
{
    std::vector<uint8_t> out;
    ENGINE_TRY(Encode(graph, out));
    return out;
}

} // namespace engine::nrbf
