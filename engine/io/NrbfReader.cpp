/*
 * Decodes a serialized object stream into a Graph in one forward pass followed by a linking pass.
 * Run checks the header and then either lets Slot fill the next slot of the innermost open object
 * or reads a top-level record. A record that defines an object creates it, registers its id and
 * pushes a frame if it has slots left to read, so children are finished before their parent
 * continues. References are only queued on the way, because they may name objects that come later;
 * Resolve fills them in once MessageEnd is reached. Class declarations also pass through a cache
 * shared by the whole process, the one state that outlives a parse.
 */
#include "engine/io/NrbfReader.h"

#include "engine/io/PrintableText.h"
#include "engine/io/Utf8.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

// The reader is one loop over records with an explicit stack of objects whose members or elements
// are still being read, so nesting costs no native stack. Every length and count is checked
// against the bytes left before anything is allocated; null runs (ObjectNullMultiple) are the only
// records that cover more slots than they have bytes, so everything the graph holds is charged
// against a memory budget proportional to the input (ReaderLimits) before it is made.
// Errors are thrown inside the parser as Failure and turned into an Error at the boundary.

namespace engine::nrbf
{
namespace
{

// Holds the complete message for the caller; NrbfReader::Decode catches it, so it does not leave
// this source.
struct Failure
{
    std::string message;
};

// Stored in Frame::cls to mark an array, whose slots share one item type instead of having one per
// member.
constexpr uint32_t kNotClass = UINT32_MAX;

// Upper bounds of what each thing costs while the graph grows (a vector may hold its old and its
// doubled buffer at once: three times the bytes in use).
constexpr uint64_t kSlotCost = 3 * sizeof(Value);
// Charged by Register for each object with an id, and separately for a Decimal's text, which
// becomes a string object without an id and so never reaches Register.
constexpr uint64_t kObjectCost = 3 * (sizeof(Object) + 2 * sizeof(int32_t) + sizeof(size_t) + sizeof(ObjectIndex));
constexpr uint64_t kArrayCost = 3 * sizeof(ArrayInfo);
// Has no factor of three, because the member vector is sized once to its final count and never
// regrows.
constexpr uint64_t kMemberCost = sizeof(MemberDecl);
// 24 bytes is one Fixup where size_t has 8 bytes: three 4-byte fields, 4 bytes of padding and the
// offset.
constexpr uint64_t kFixupCost = 3 * 24;

std::string Num(uint64_t v) { return std::to_string(v); }

// Class declarations already read, by the bytes of their record (after the object id) and the
// libraries defined when it was read: a file read again, or another file of the same program,
// declares the same classes, and a declaration never changes once made. Bounded; shared by every
// reader of the process.
class KnownClasses
{
public:
    struct Entry
    {
        std::shared_ptr<const ClassDecl> decl;
        uint64_t charged; ///< what reading the record charged against the memory budget
    };
    // Returns a copy of the entry, so the declaration stays alive even if another thread empties
    // the map right after the lock is released. The transparent comparator lets a string_view be
    // looked up without building a string.
    std::optional<Entry> Find(std::string_view key)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_entries.find(key);
        return it == m_entries.end() ? std::nullopt : std::optional<Entry>(it->second);
    }
    void Add(std::string key, Entry entry)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Reaching a limit empties the whole map instead of choosing entries to drop. The only
        // cost is that later streams parse those declarations again.
        if (m_entries.size() >= kMaxEntries || m_keyBytes + key.size() > kMaxKeyBytes)
        {
            m_entries.clear(); // graphs that hold a declaration keep it
            m_keyBytes = 0;
        }
        m_keyBytes += key.size();
        m_entries.emplace(std::move(key), std::move(entry));
    }

private:
    static constexpr size_t kMaxEntries = 512;
    static constexpr size_t kMaxKeyBytes = 1 << 20;
    std::mutex m_lock;
    std::map<std::string, Entry, std::less<>> m_entries;
    size_t m_keyBytes = 0;
};

// A function-local static is constructed on first use, and the language makes that safe when
// several threads decode at once.
KnownClasses& Known()
{
    static KnownClasses known;
    return known;
}

class Parser
{
public:
    Parser(std::span<const uint8_t> bytes, const ReaderLimits& limits)
        : m_data(bytes.data()), m_size(bytes.size()), m_limits(limits)
    {
        // The fixed allowance is there so that a very small stream still has room for its first
        // objects; beyond it, the budget grows in step with the input.
        m_budget = uint64_t(m_size) * limits.memoryPerInputByte + limits.memoryAllowance;
        // Room for what a typical save holds (its long class names make it about 100 bytes per
        // object and 30 per value); more grows as needed.
        m_graph.Reserve(m_size / 96 + 8, m_size / 32 + 16);
        m_ids.reserve(m_size / 96 + 8);
        m_fixups.reserve(m_size / 128 + 8);
        m_stack.reserve(16);
        m_key.reserve(512);
    }

    Graph Run();

private:
    // One object whose slots are still being read. It holds indexes, not pointers, because the
    // graph's vectors move as they grow. The record start and type are kept so that an error in a
    // bare primitive, which has no record of its own, can name the record that contains it.
    struct Frame
    {
        ObjectIndex object;
        uint32_t next;
        uint32_t count;
        uint32_t cls;       // class index, or kNotClass for arrays
        uint32_t arrayInfo; // array info index when cls == kNotClass
        bool typed;         // member types known
        size_t recordStart;
        uint8_t recordType;
    };
    // A slot waiting for its target. Until Resolve runs the slot reads as null; `offset` is where
    // the reference stood, for the message if the id turns out to be undefined.
    struct Fixup
    {
        ObjectIndex object;
        uint32_t slot;
        int32_t id;
        size_t offset;
    };
    // Appended in stream order and sorted by id in Resolve; binary searches over these entries are
    // valid only after that.
    struct IdEntry
    {
        int32_t id;
        ObjectIndex object;
        size_t offset;
    };

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw Failure{std::string(RecordTypeName(m_recordType)) + " record at offset " + Num(m_recordStart) + ": " +
                      what};
    }
    void Need(size_t n) const
    {
        // Compares with what is left instead of adding to m_pos, so a huge `n` cannot overflow.
        // m_pos never exceeds m_size, so the subtraction cannot wrap either. With 10 bytes, m_pos
        // 8 and n = 4, two are left and the message asks for 2 more.
        if (m_size - m_pos < n)
        {
            throw Failure{"truncated: " + std::string(RecordTypeName(m_recordType)) + " record at offset " +
                          Num(m_recordStart) + " needs " + Num(n - (m_size - m_pos)) + " more bytes"};
        }
    }
    size_t Left() const { return m_size - m_pos; }
    uint8_t U8()
    {
        Need(1);
        return m_data[m_pos++];
    }
    uint16_t U16()
    {
        Need(2);
        uint16_t v = uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    uint32_t U32()
    {
        Need(4);
        uint32_t v;
        // Copying avoids an unaligned access, as numbers start at any offset. The bytes are taken
        // in host order, so this and U64 rely on a little-endian host to match the stream; U16
        // assembles its bytes itself.
        std::memcpy(&v, m_data + m_pos, 4);
        m_pos += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64()
    {
        Need(8);
        uint64_t v;
        std::memcpy(&v, m_data + m_pos, 8);
        m_pos += 8;
        return v;
    }
    // Reads a signed count and refuses it early if even the smallest encoding of that many items
    // cannot fit. A count of 1000 at one byte each with 200 bytes left fails as truncated, 800
    // bytes short. Pass 0 for `minBytesEach` when items may take no bytes of their own; the budget
    // is then the only bound.
    int32_t Count(const char* what, size_t minBytesEach)
    {
        int32_t n = I32();
        if (n < 0)
        {
            Fail(std::string(what) + " is negative (" + std::to_string(n) + ")");
        }
        if (minBytesEach > 0 && uint64_t(n) * minBytesEach > Left())
        {
            Need(uint64_t(n) * minBytesEach);
        }
        return n;
    }
    std::string String();
    uint64_t Primitive(PrimitiveType type, ObjectIndex& decimalText);
    PrimitiveType PrimitiveByte(const char* what);
    void TypeInfo(BinaryType type, TypeRef& ref, const char* memberName);
    const std::string& Library(int32_t id);
    void CheckSlots(uint64_t count);
    // Charges `bytes` against the budget; `what()` says what asked for them, made only on failure.
    template <class Describe> void Charge(uint64_t bytes, Describe&& what)
    {
        // m_charged never exceeds m_budget, so the subtraction cannot wrap, and no sum is formed
        // that a huge `bytes` could overflow. Call this before the allocation it pays for.
        if (bytes > m_budget - m_charged)
        {
            OverBudget(std::string(what()));
        }
        m_charged += bytes;
    }
    void Charge(uint64_t bytes, const char* what)
    {
        Charge(bytes, [what] { return what; });
    }
    [[noreturn]] void OverBudget(const std::string& what) const;
    void Register(int32_t id, ObjectIndex object);
    void Push(ObjectIndex object, uint32_t count, uint32_t cls, uint32_t arrayInfo, bool typed);
    ObjectIndex ObjectRecord(uint8_t type, bool nested);
    ObjectIndex ClassRecord(uint8_t type, bool nested);
    ClassDecl ClassDeclaration(RecordType rt);
    size_t ScanClassDeclaration(RecordType rt) const;
    bool ScanString(size_t& pos) const;
    const std::string* FindLibrary(int32_t id) const;
    ObjectIndex ArrayRecord(uint8_t type);
    void ReadLibrary();
    void Slot(Frame& frame);
    void Resolve();

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    size_t m_recordStart = 0;
    uint8_t m_recordType = 0;
    ReaderLimits m_limits;
    uint64_t m_budget;
    uint64_t m_charged = 0;
    Graph m_graph;
    std::vector<Frame> m_stack;
    std::vector<Fixup> m_fixups;
    std::vector<IdEntry> m_ids;
    std::vector<std::pair<int32_t, ClassIndex>> m_metadata;
    std::vector<std::pair<int32_t, std::string>> m_libraries;
    std::string m_key; ///< scratch for KnownClasses keys
};

// The length comes first, seven bits per byte with the lowest group in front, and a set high bit
// means another byte follows. The bytes AC 02 give 44 + (2 << 7) = 300. The text is copied out
// without checking that it is UTF-8.
std::string Parser::String()
{
    uint32_t length = 0;
    for (int shift = 0;; shift += 7)
    {
        uint8_t b = U8();
        // The fifth byte can add only three bits to the 28 already read, and it may not announce a
        // sixth. This also ends the loop for input that keeps setting the high bit.
        if (shift == 28 && (b & 0xF8) != 0)
        {
            Fail("string length at offset " + Num(m_pos - 1) + " does not fit 31 bits");
        }
        length |= uint32_t(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
        {
            break;
        }
    }
    // Both checks come before the copy, so a false length fails without allocating anything of
    // that size.
    Need(length);
    Charge(length, [&] { return "a string of " + Num(length) + " bytes"; });
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), length);
    m_pos += length;
    return s;
}

// Reads one bare value and returns it in the form Value stores. Signed types are widened through
// int64_t to keep their sign: the Int16 bytes FE FF become -2, not 65534. `decimalText` is written
// only for a Decimal, so callers set it to kNoObject beforehand.
uint64_t Parser::Primitive(PrimitiveType type, ObjectIndex& decimalText)
{
    switch (type)
    {
    // Any non-zero byte becomes 1, so two true values compare equal by their bits.
    case PrimitiveType::Boolean: return U8() != 0 ? 1 : 0;
    case PrimitiveType::Byte: return U8();
    case PrimitiveType::SByte: return static_cast<uint64_t>(int64_t(int8_t(U8())));
    case PrimitiveType::Int16: return static_cast<uint64_t>(int64_t(int16_t(U16())));
    case PrimitiveType::UInt16: return U16();
    case PrimitiveType::Int32: return static_cast<uint64_t>(int64_t(I32()));
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return U32();
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return U64();
    case PrimitiveType::Char:
    {
        // An overlong form or a lone surrogate loads as the value its bits spell, so no save is
        // refused or loses a character over it; the writer writes it back in the shortest form.
        const size_t at = m_pos;
        Need(1);
        const std::string_view rest(reinterpret_cast<const char*>(m_data + m_pos), m_size - m_pos);
        const std::optional<utf8::Decoded> c = utf8::DecodeLoose(rest, 0);
        if (!c)
        {
            // Asks for the bytes the lead byte announces first, so a character cut off by the end
            // of the stream is reported as truncated and not as malformed.
            const int length = utf8::SequenceLength(m_data[m_pos]);
            if (length > 0)
            {
                Need(size_t(length));
            }
            Fail("Char value at offset " + Num(at) + " is not UTF-8");
        }
        m_pos += c->length;
        return c->codePoint;
    }
    case PrimitiveType::Decimal:
        // The stream spells a Decimal as text. The text becomes a string object of its own, the
        // value refers to it by index, and the bits stay 0.
        Charge(kObjectCost, "one Decimal more");
        decimalText = m_graph.AddString(String());
        return 0;
    default: Fail(std::string("primitive type ") + PrimitiveTypeName(type) + " cannot hold a value");
    }
}

// Each primitive type byte of the stream is checked here while parsing. That keeps Primitive out
// of its failing default case and ArrayRecord's size table within its bounds. `what` only labels
// the error.
PrimitiveType Parser::PrimitiveByte(const char* what)
{
    size_t at = m_pos;
    auto type = static_cast<PrimitiveType>(U8());
    if (!IsValuePrimitive(type))
    {
        Fail(std::string(what) + " at offset " + Num(at) + " has primitive type " + std::to_string(int(type)) +
             ", which is not a value type");
    }
    return type;
}

// The throwing counterpart of FindLibrary. The library has to be defined earlier in the stream
// than its first use. The reference points into m_libraries, so copy the name before another
// ReadLibrary can move it.
const std::string& Parser::Library(int32_t id)
{
    for (const auto& [libId, name] : m_libraries)
    {
        if (libId == id)
        {
            return name;
        }
    }
    Fail("names library id " + std::to_string(id) + ", which no BinaryLibrary record defined");
}

// Reads only the extra data that follows a type byte: one byte for primitives, a name for a system
// class, a name and a library id for other classes, nothing for the rest. The caller has already
// read and range-checked the type byte.
void Parser::TypeInfo(BinaryType type, TypeRef& ref, const char* memberName)
{
    ref.binaryType = type;
    switch (type)
    {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: ref.primitive = PrimitiveByte(memberName); break;
    case BinaryType::SystemClass: ref.className = String(); break;
    case BinaryType::Class:
        ref.className = String();
        ref.library = Library(I32());
        break;
    default: break;
    }
}

void Parser::OverBudget(const std::string& what) const
{
    Fail(what + ", more than a stream of " + Num(m_size) + " bytes may claim (" + Num(m_budget) +
         " bytes of memory at most)");
}

void Parser::CheckSlots(uint64_t count)
{
    // Dividing first keeps the multiplication below from overflowing. The budget plus one is more
    // than can be left, so that Charge fails with the usual message.
    if (count > m_budget / kSlotCost)
    {
        Charge(m_budget + 1, [&] { return "declares " + Num(count) + " members or elements"; });
    }
    Charge(count * kSlotCost, [&] { return "declares " + Num(count) + " members or elements"; });
}

// Duplicate ids are not looked for here; Resolve finds them after sorting, which spares a search
// per object. Zero is refused, and in the graph a streamId of 0 marks an object that came from no
// stream. Negative ids are accepted.
void Parser::Register(int32_t id, ObjectIndex object)
{
    if (id == 0)
    {
        Fail("object id 0 is not allowed");
    }
    Charge(kObjectCost, "one object more");
    m_graph.GetMutable(object).streamId = id;
    m_ids.push_back({id, object, m_recordStart});
}

// Opens an object so that Run reads its slots next. An empty object needs no frame and does not
// count towards the nesting limit. The vector may reallocate here, so a Frame reference held by a
// caller is dead afterwards.
void Parser::Push(ObjectIndex object, uint32_t count, uint32_t cls, uint32_t arrayInfo, bool typed)
{
    if (count == 0)
    {
        return;
    }
    if (m_stack.size() >= m_limits.maxNesting)
    {
        Fail("objects nest deeper than " + Num(m_limits.maxNesting) + " levels");
    }
    m_stack.push_back({object, 0, count, cls, arrayInfo, typed, m_recordStart, m_recordType});
}

void Parser::ReadLibrary()
{
    int32_t id = I32();
    std::string name = String();
    // Lookups take the first match, so a second definition of an id would be silently ignored if
    // it were let through.
    for (const auto& lib : m_libraries)
    {
        if (lib.first == id)
        {
            Fail("library id " + std::to_string(id) + " is defined twice");
        }
    }
    m_libraries.emplace_back(id, std::move(name));
}

// Reads the parts in stream order: class name, member count, the names of the members, their type
// bytes, the extra type data, and last the library id. ScanClassDeclaration walks the same layout
// without building anything, so a change to one must be made in the other.
ClassDecl Parser::ClassDeclaration(RecordType rt)
{
    ClassDecl decl;
    decl.name = String();
    // A member name takes at least its one length byte, which is the minimum size used here.
    int32_t memberCount = Count("member count", 1);
    Charge(uint64_t(memberCount) * kMemberCost + kObjectCost,
           [&] { return "declares " + Num(uint64_t(memberCount)) + " members"; });
    decl.members.resize(size_t(memberCount));
    for (auto& m : decl.members)
    {
        m.name = String();
    }
    bool typed = rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
    decl.hasMemberTypes = typed;
    if (typed)
    {
        Need(size_t(memberCount));
        // Type bytes form one block and their extra data a second block, so the first pass stores
        // each type and the second goes back for the details.
        for (auto& m : decl.members)
        {
            size_t at = m_pos;
            uint8_t b = U8();
            if (b > 7)
            {
                Fail("member '" + Printable(m.name) + "' has binary type " + std::to_string(b) + " at offset " +
                     Num(at) + ", which the format does not define");
            }
            m.type.binaryType = static_cast<BinaryType>(b);
        }
        for (auto& m : decl.members)
        {
            TypeInfo(m.type.binaryType, m.type, "member type");
        }
    }
    if (rt == RecordType::ClassWithMembers || rt == RecordType::ClassWithMembersAndTypes)
    {
        decl.library = Library(I32());
        // An empty library name is how ClassDecl marks a system class, so accepting one here would
        // turn this class into a system class.
        if (decl.library.empty())
        {
            Fail("names a library with an empty name");
        }
    }
    return decl;
}

// Steps over a string by the same rules as String, but answers false where that one throws and
// charges nothing. On false `pos` may already have moved, so the caller must give up the scan.
bool Parser::ScanString(size_t& pos) const
{
    uint32_t length = 0;
    for (int shift = 0;; shift += 7)
    {
        if (pos >= m_size)
        {
            return false;
        }
        uint8_t b = m_data[pos++];
        if (shift == 28 && (b & 0xF8) != 0)
        {
            return false;
        }
        length |= uint32_t(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
        {
            break;
        }
    }
    if (m_size - pos < length)
    {
        return false;
    }
    pos += length;
    return true;
}

const std::string* Parser::FindLibrary(int32_t id) const
{
    for (const auto& [libId, name] : m_libraries)
    {
        if (libId == id)
        {
            return &name;
        }
    }
    return nullptr;
}

// Where a class record's declaration (from m_pos) ends, when ClassDeclaration would read it without
// a fault; 0 otherwise (the reading then reports the fault). Allocates nothing.
size_t Parser::ScanClassDeclaration(RecordType rt) const
{
    // Works on its own position and leaves m_pos alone, so the real reading can still start from
    // the beginning. At least the record's type byte comes before it, so 0 can never be a true
    // end.
    size_t pos = m_pos;
    auto i32 = [&](int32_t& v)
    {
        if (m_size - pos < 4)
        {
            return false;
        }
        std::memcpy(&v, m_data + pos, 4);
        pos += 4;
        return true;
    };
    int32_t memberCount = 0;
    if (!ScanString(pos) || !i32(memberCount) || memberCount < 0 || uint64_t(memberCount) > m_size - pos)
    {
        return 0;
    }
    for (int32_t i = 0; i < memberCount; ++i)
    {
        if (!ScanString(pos))
        {
            return 0;
        }
    }
    if (rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes)
    {
        if (m_size - pos < size_t(memberCount))
        {
            return 0;
        }
        // `types` stays on the block of type bytes while `pos` walks the extra data behind it. For
        // three members typed Primitive, String and SystemClass at 100 to 102, the primitive's
        // byte is at 103, the string has nothing, and the class name starts at 104.
        const size_t types = pos;
        pos += size_t(memberCount);
        for (int32_t i = 0; i < memberCount; ++i)
        {
            uint8_t b = m_data[types + size_t(i)];
            if (b > 7)
            {
                return 0;
            }
            int32_t lib = 0;
            switch (static_cast<BinaryType>(b))
            {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (pos >= m_size || !IsValuePrimitive(static_cast<PrimitiveType>(m_data[pos++])))
                {
                    return 0;
                }
                break;
            case BinaryType::SystemClass:
                if (!ScanString(pos))
                {
                    return 0;
                }
                break;
            case BinaryType::Class:
                if (!ScanString(pos) || !i32(lib) || FindLibrary(lib) == nullptr)
                {
                    return 0;
                }
                break;
            default: break;
            }
        }
    }
    if (rt == RecordType::ClassWithMembers || rt == RecordType::ClassWithMembersAndTypes)
    {
        int32_t lib = 0;
        const std::string* name = nullptr;
        if (!i32(lib) || (name = FindLibrary(lib)) == nullptr || name->empty())
        {
            return 0;
        }
    }
    return pos;
}

// Creates an instance and queues its members; they are still null when this returns. ClassWithId
// borrows the declaration of an earlier record, while the other class records carry their own,
// taken from the cache or parsed. In both cases the slots are charged before AddClassObject makes
// them.
ObjectIndex Parser::ClassRecord(uint8_t type, bool nested)
{
    auto rt = static_cast<RecordType>(type);
    int32_t id = I32();
    if (rt == RecordType::ClassWithId)
    {
        int32_t metadataId = I32();
        // The id is that of the object whose record spelled out the declaration. An object that
        // was itself written as ClassWithId is not listed in m_metadata, so its id is not accepted
        // here.
        auto it =
            std::find_if(m_metadata.begin(), m_metadata.end(), [&](const auto& m) { return m.first == metadataId; });
        if (it == m_metadata.end())
        {
            Fail("refers to class metadata of object id " + std::to_string(metadataId) +
                 ", which no earlier class record defined");
        }
        ClassIndex cls = it->second;
        const ClassDecl& decl = m_graph.Class(cls);
        CheckSlots(decl.members.size());
        ObjectIndex obj = m_graph.AddClassObject(cls, nested);
        Register(id, obj);
        Push(obj, uint32_t(decl.members.size()), cls, 0, decl.hasMemberTypes);
        return obj;
    }
    // A declaration met before is taken as it is (charged as reading it charged); any other is
    // read, and remembered when its record is well formed.
    const size_t from = m_pos;
    const size_t end = ScanClassDeclaration(rt);
    std::shared_ptr<const ClassDecl> decl;
    if (end != 0)
    {
        // The key holds what the resulting declaration depends on. The type byte decides whether
        // types and a library follow the names, and the declaration's bytes give only library ids,
        // so the names behind those ids have to be included. The object id is left out, as it
        // differs between otherwise equal records.
        m_key.assign(1, char(type));
        m_key.append(reinterpret_cast<const char*>(m_data + from), end - from);
        for (const auto& [libId, name] : m_libraries)
        {
            m_key.append(reinterpret_cast<const char*>(&libId), sizeof libId);
            m_key.append(name);
            m_key.push_back('\0');
        }
        // A hit costs as much budget as the original reading did, so whether a stream is accepted
        // does not hinge on what was decoded earlier. If the charge does not fit, the record is
        // read the normal way and fails there with a proper message.
        if (std::optional<KnownClasses::Entry> known = Known().Find(m_key);
            known && known->charged <= m_budget - m_charged)
        {
            m_charged += known->charged;
            m_pos = end;
            decl = std::move(known->decl);
        }
    }
    if (!decl)
    {
        const uint64_t chargedBefore = m_charged;
        decl = std::make_shared<const ClassDecl>(ClassDeclaration(rt));
        // Stores the declaration only if the reading stopped exactly where the scan did. A later
        // hit jumps straight to its scanned end, so the two must agree.
        if (end != 0 && m_pos == end)
        {
            Known().Add(m_key, {decl, m_charged - chargedBefore});
        }
    }
    // Taken out now because `decl` is moved into the graph a few lines below.
    bool typed = decl->hasMemberTypes;
    CheckSlots(decl->members.size());
    uint32_t count = uint32_t(decl->members.size());
    ClassIndex cls = m_graph.AddClass(std::move(decl));
    // Lets later ClassWithId records find this class under the object id of this record.
    m_metadata.emplace_back(id, cls);
    ObjectIndex obj = m_graph.AddClassObject(cls, nested);
    Register(id, obj);
    Push(obj, count, cls, 0, typed);
    return obj;
}

// Handles two layouts: BinaryArray spells out kind, rank, lengths, optional lower bounds and item
// type, while the three short forms give only a length and imply the rest. Primitive elements are
// read here in one go; other arrays get a frame and are filled by Slot.
ObjectIndex Parser::ArrayRecord(uint8_t type)
{
    auto rt = static_cast<RecordType>(type);
    int32_t id = I32();
    ArrayInfo info;
    uint64_t count = 1;
    if (rt == RecordType::BinaryArray)
    {
        size_t at = m_pos;
        uint8_t kind = U8();
        if (kind > 5)
        {
            Fail("array kind " + std::to_string(kind) + " at offset " + Num(at) + " is not defined by the format");
        }
        info.kind = static_cast<ArrayKind>(kind);
        // Each dimension has a 4-byte length in the stream, so a rank that the remaining bytes
        // cannot hold is refused before the vectors are sized.
        int32_t rank = Count("rank", 4);
        if (rank == 0)
        {
            Fail("rank is 0");
        }
        bool single = info.kind == ArrayKind::Single || info.kind == ArrayKind::SingleOffset;
        bool jagged = info.kind == ArrayKind::Jagged || info.kind == ArrayKind::JaggedOffset;
        if ((single || jagged) && rank != 1)
        {
            Fail("a single or jagged array has rank " + std::to_string(rank));
        }
        Charge(kArrayCost + uint64_t(rank) * 2 * sizeof(int32_t) * 3,
               [&] { return "an array of rank " + Num(uint64_t(rank)); });
        info.lengths.resize(size_t(rank));
        // Multiplies the lengths into the element count and tests it after each dimension: lengths
        // 3, 4 and 5 take `count` through 3, 12 and 60. A zero length is legal and leaves an array
        // without elements.
        for (auto& len : info.lengths)
        {
            len = Count("array length", 0);
            if (__builtin_mul_overflow(count, uint64_t(len), &count) || count > m_budget / kSlotCost)
            {
                CheckSlots(UINT32_MAX);
            }
        }
        // Only the offset kinds store lower bounds. They are kept as read and may be negative.
        if (info.kind == ArrayKind::SingleOffset || info.kind == ArrayKind::JaggedOffset ||
            info.kind == ArrayKind::RectangularOffset)
        {
            Need(size_t(rank) * 4);
            info.lowerBounds.resize(size_t(rank));
            for (auto& lb : info.lowerBounds)
            {
                lb = I32();
            }
        }
        size_t tat = m_pos;
        uint8_t b = U8();
        if (b > 7)
        {
            Fail("item type " + std::to_string(b) + " at offset " + Num(tat) + " is not defined by the format");
        }
        TypeInfo(static_cast<BinaryType>(b), info.itemType, "item type");
    }
    else
    {
        count = uint64_t(Count("array length", 0));
        if (rt == RecordType::ArraySinglePrimitive)
        {
            info.itemType.binaryType = BinaryType::Primitive;
            info.itemType.primitive = PrimitiveByte("item type");
        }
        else
        {
            info.itemType.binaryType = rt == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
        // The BinaryArray branch has already paid for its shape, including the vectors that grow
        // with its rank.
        Charge(kArrayCost, "one array more");
        info.lengths.push_back(int32_t(count));
    }
    bool primitive = info.itemType.binaryType == BinaryType::Primitive;
    PrimitiveType ptype = info.itemType.primitive;
    if (primitive)
    {
        // The least number of bytes one element can take, indexed by primitive type; 10 Int32
        // elements need 40. Char and Decimal vary in length and count as one byte. Checking this
        // first makes a cut-off array fail before its slots are allocated.
        static constexpr uint8_t kSizes[17] = {0, 1, 1, 1, 0, 1, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8};
        Need(size_t(count) * kSizes[uint8_t(ptype)]);
    }
    CheckSlots(count);
    ObjectIndex obj = m_graph.AddArray(std::move(info), uint32_t(count));
    Register(id, obj);
    if (primitive)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            ObjectIndex dec = kNoObject;
            uint64_t bits = Primitive(ptype, dec);
            // The value is read before the slot is looked up, and the span is fetched anew each
            // time, so nothing here depends on the graph staying in place while a Decimal adds its
            // text object.
            m_graph.Values(obj)[i] = Value::Primitive(ptype, bits, dec);
        }
    }
    else
    {
        // `info` was moved into the graph above, so its index is taken from the stored object.
        // Array slots count as typed because an item type is known for each array.
        Push(obj, uint32_t(count), kNotClass, m_graph.Get(obj).info, true);
    }
    return obj;
}

// Reads a record that defines an object, either at the top level or inside a slot, and returns its
// index while its members may still be unread. `nested` reaches only class records; strings and
// arrays are never marked as inline.
ObjectIndex Parser::ObjectRecord(uint8_t type, bool nested)
{
    switch (static_cast<RecordType>(type))
    {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes: return ClassRecord(type, nested);
    case RecordType::BinaryObjectString:
    {
        int32_t id = I32();
        ObjectIndex obj = m_graph.AddString(String());
        Register(id, obj);
        return obj;
    }
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return ArrayRecord(type);
    case RecordType::MethodCall:
    case RecordType::MethodReturn: Fail("remoting calls are not supported in data files");
    case RecordType::SerializedStreamHeader: Fail("a second SerializationHeader inside the stream");
    default:
        // Separates bytes that the format does not define (18 to 20 and those above 22) from known
        // records in the wrong place. Called from Slot, the one known type that gets this far is
        // MessageEnd, which would close the stream with objects still unfinished.
        if (type > 22 || (type >= 18 && type <= 20))
        {
            throw Failure{"record type " + std::to_string(type) + " at offset " + Num(m_recordStart) +
                          " is not defined by the format"};
        }
        Fail(nested ? "cannot appear here" : "cannot appear outside an object");
    }
}

// Takes one step on the innermost open object. It fills a slot, skips a run of nulls, or reads a
// library record that uses no slot; Run then decides what comes next. Slots were created as null,
// so a null needs nothing but an advance of `next`.
void Parser::Slot(Frame& frame)
{
    const TypeRef* type = nullptr;
    if (frame.cls != kNotClass)
    {
        if (frame.typed)
        {
            type = &m_graph.Class(frame.cls).members[frame.next].type;
        }
    }
    else
    {
        type = &m_graph.ArrayOf(frame.object).itemType;
    }
    // Copied because the default case below may push a frame, which can move the stack and leave
    // `frame` dangling.
    ObjectIndex parent = frame.object;
    uint32_t slot = frame.next;
    // A slot declared primitive holds the bare value without a record type byte. Errors are
    // therefore reported against the record that owns the slot, restored from the frame because a
    // child record may have been read in between.
    if (type != nullptr && type->binaryType == BinaryType::Primitive)
    {
        m_recordStart = frame.recordStart;
        m_recordType = frame.recordType;
        ObjectIndex dec = kNoObject;
        uint64_t bits = Primitive(type->primitive, dec);
        m_graph.Values(parent)[slot] = Value::Primitive(type->primitive, bits, dec);
        ++frame.next;
        return;
    }
    m_recordStart = m_pos;
    // If the stream ends right here, the error says "unknown record type" instead of blaming the
    // record before it.
    m_recordType = 0xFF;
    m_recordType = U8();
    switch (static_cast<RecordType>(m_recordType))
    {
    // Library records may stand between members. `next` is not advanced, so the same slot is tried
    // again with the record after it.
    case RecordType::BinaryLibrary: ReadLibrary(); return;
    case RecordType::ObjectNull: ++frame.next; return;
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple:
    {
        uint32_t n =
            m_recordType == uint8_t(RecordType::ObjectNullMultiple256) ? U8() : uint32_t(Count("null count", 0));
        // A run must stay within its object. With 10 slots and `next` at 4, a run of 6 ends it
        // exactly and a run of 7 is refused. A run of zero is refused too.
        if (n == 0 || n > frame.count - frame.next)
        {
            Fail("covers " + Num(n) + " values where " + Num(frame.count - frame.next) + " remain");
        }
        frame.next += n;
        return;
    }
    case RecordType::MemberReference:
    {
        int32_t id = I32();
        Charge(kFixupCost, "one reference more");
        m_fixups.push_back({parent, slot, id, m_recordStart});
        ++frame.next;
        return;
    }
    case RecordType::MemberPrimitiveTyped:
    {
        // Only a slot declared as Object, or one without a declared type, may hold a primitive
        // that brings its own type.
        if (type != nullptr && type->binaryType != BinaryType::Object)
        {
            Fail("a primitive cannot fill a slot declared as a reference type");
        }
        PrimitiveType pt = PrimitiveByte("value");
        ObjectIndex dec = kNoObject;
        uint64_t bits = Primitive(pt, dec);
        m_graph.Values(parent)[slot] = Value::Primitive(pt, bits, dec);
        ++frame.next;
        return;
    }
    default:
    {
        ++frame.next; // frame may move when the object record pushes its own frame
        ObjectIndex obj = ObjectRecord(m_recordType, true);
        // The slot is looked up after the child is created, because the child's own slots may have
        // made the value pool reallocate.
        m_graph.Values(parent)[slot] = Value::Ref(obj);
        return;
    }
    }
}

// Links the queued references once the whole stream has been read. Sorting by id puts duplicates
// next to each other and allows the binary search here and the one for the root in Run.
void Parser::Resolve()
{
    std::sort(m_ids.begin(), m_ids.end(), [](const IdEntry& a, const IdEntry& b) { return a.id < b.id; });
    for (size_t i = 1; i < m_ids.size(); ++i)
    {
        if (m_ids[i].id == m_ids[i - 1].id)
        {
            // The sort does not keep entries with equal ids in stream order, so the two offsets
            // are put in order for the message.
            size_t a = std::min(m_ids[i].offset, m_ids[i - 1].offset);
            size_t b = std::max(m_ids[i].offset, m_ids[i - 1].offset);
            throw Failure{"object id " + std::to_string(m_ids[i].id) + " is defined twice (records at offsets " +
                          Num(a) + " and " + Num(b) + ")"};
        }
    }
    auto find = [&](int32_t id) -> ObjectIndex
    {
        auto it =
            std::lower_bound(m_ids.begin(), m_ids.end(), id, [](const IdEntry& e, int32_t v) { return e.id < v; });
        return it != m_ids.end() && it->id == id ? it->object : kNoObject;
    };
    for (const Fixup& f : m_fixups)
    {
        ObjectIndex target = find(f.id);
        if (target == kNoObject)
        {
            throw Failure{"dangling reference: MemberReference at offset " + Num(f.offset) + " names object id " +
                          std::to_string(f.id) + ", which the stream never defines"};
        }
        // The same index goes into each slot that names the id, so sharing and cycles need no
        // further work.
        m_graph.Values(f.object)[f.slot] = Value::Ref(target);
        // An object written inside another's record and also referenced by id is shared (and may
        // close a cycle): it is one object, written once and referenced, never copied inline.
        m_graph.GetMutable(target).nested = false;
    }
}

// Drives the parse from header to root. Call it once per Parser, since it moves the graph out at
// the end.
Graph Parser::Run()
{
    m_recordType = 0;
    if (m_size == 0)
    {
        throw Failure{"empty: no SerializationHeader record"};
    }
    if (m_data[0] != 0)
    {
        throw Failure{"not a serialized object stream: the first record has type " + std::to_string(m_data[0]) +
                      ", not SerializationHeader (0)"};
    }
    // Steps over the type byte just checked. m_recordStart is still 0, so a fault in the header
    // fields is reported at offset 0.
    m_pos = 1;
    int32_t rootId = I32();
    I32(); // header id
    int32_t major = I32();
    int32_t minor = I32();
    if (major != 1 || minor != 0)
    {
        Fail("stream version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }
    for (;;)
    {
        if (!m_stack.empty())
        {
            Frame& top = m_stack.back();
            // A full frame is closed at the top of the loop and not right after Slot, because Slot
            // may have put a child's frame above it. `top` must not be used after Slot for the
            // same reason.
            if (top.next >= top.count)
            {
                m_stack.pop_back();
                continue;
            }
            Slot(top);
            continue;
        }
        m_recordStart = m_pos;
        if (m_pos >= m_size)
        {
            throw Failure{"truncated: the stream ends at offset " + Num(m_pos) + " without a MessageEnd record"};
        }
        m_recordType = m_data[m_pos++];
        // Ends the stream only while no object is open. Bytes after this record are not looked at.
        if (m_recordType == uint8_t(RecordType::MessageEnd))
        {
            break;
        }
        if (m_recordType == uint8_t(RecordType::BinaryLibrary))
        {
            ReadLibrary();
            continue;
        }
        ObjectRecord(m_recordType, false);
    }
    Resolve();
    // Relies on Resolve having sorted m_ids. The root may be defined anywhere in the stream and
    // may be an object of any kind.
    auto it =
        std::lower_bound(m_ids.begin(), m_ids.end(), rootId, [](const IdEntry& e, int32_t v) { return e.id < v; });
    if (it == m_ids.end() || it->id != rootId)
    {
        throw Failure{"the header names root object id " + std::to_string(rootId) + ", which the stream never defines"};
    }
    m_graph.SetRoot(it->object);
    // m_graph is a member, so returning it without the move would copy the entire graph.
    return std::move(m_graph);
}

} // namespace

// The boundary where exceptions become an Error; a partly built graph is destroyed along with the
// parser. `bytes` only has to stay valid during the call, as strings are copied into the graph.
Result<Graph> NrbfReader::Decode(std::span<const uint8_t> bytes, const ReaderLimits& limits)
{
    try
    {
        Parser parser(bytes, limits);
        return parser.Run();
    }
    catch (const Failure& f)
    {
        return Error{f.message};
    }
    catch (const std::bad_alloc&)
    {
        return Error{"out of memory while decoding a stream of " + std::to_string(bytes.size()) + " bytes"};
    }
}

} // namespace engine::nrbf
