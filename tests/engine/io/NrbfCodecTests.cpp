// The [MS-NRBF] reader and writer against files of the standard formatter, hand-made streams and
// damaged copies of the fixtures.
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "tests/engine/io/FixtureFiles.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace engine::nrbf;
using engine::Result;

namespace
{

// A little builder for hand-made streams.
struct Bytes
{
    std::vector<uint8_t> b;
    Bytes& U8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v)
    {
        uint8_t t[4];
        std::memcpy(t, &v, 4);
        b.insert(b.end(), t, t + 4);
        return *this;
    }
    Bytes& Str(const std::string& s)
    {
        U8(uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // SystemClassWithMembersAndTypes id, name, one Object-typed member "m".
    Bytes& Holder(int32_t id) { return U8(4).I32(id).Str("Holder").I32(1).Str("m").U8(2); }
};

Result<Graph> Decode(const std::vector<uint8_t>& b) { return NrbfReader::Decode(b); }

} // namespace

TEST(NrbfCodec, ReencodingEveryFixtureGivesItsBytes)
{
    for (const std::string& name : fixtures::NrbfNames())
    {
        std::vector<uint8_t> bytes = fixtures::ReadBytes(fixtures::NrbfDir() + name + ".QAV");
        ASSERT_FALSE(bytes.empty()) << name;
        Result<Graph> graph = NrbfReader::Decode(bytes);
        ASSERT_TRUE(graph.Ok()) << name << ": " << graph.ErrorMessage();
        Result<std::vector<uint8_t>> again = NrbfWriter::Encode(graph.Value());
        ASSERT_TRUE(again.Ok()) << name << ": " << again.ErrorMessage();
        ASSERT_EQ(again.Value().size(), bytes.size()) << name;
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            ASSERT_EQ(int(again.Value()[i]), int(bytes[i])) << name << " differs at offset " << i;
        }
    }
}

TEST(NrbfCodec, RichSaveGraphKeepsSharedStringsAndValueTypes)
{
    Result<Graph> graph = NrbfReader::Decode(fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV"));
    ASSERT_TRUE(graph.Ok()) << graph.ErrorMessage();
    const Graph& g = graph.Value();
    EXPECT_EQ(g.ClassOf(g.Root()).name, "SaveData");
    EXPECT_EQ(g.ClassOf(g.Root()).library, fixtures::kFixtureLibrary);
    // playerCharacterData.CurrSelected and the status map's first key are one string object.
    ObjectIndex chars = g.Member(g.Root(), "playerCharacterData")->Object();
    ObjectIndex selected = g.Member(chars, "CurrSelected")->Object();
    ObjectIndex statusMap = g.Member(g.Root(), "gameItemsNewStatusMap")->Object();
    ObjectIndex pairs = g.Member(statusMap, "KeyValuePairs")->Object();
    ObjectIndex firstPair = g.Values(pairs)[0].Object();
    EXPECT_TRUE(g.Get(firstPair).nested);
    EXPECT_EQ(g.Member(firstPair, "key")->Object(), selected);
    EXPECT_EQ(g.Get(selected).text, "char_1");
    // The enum value is an inline record with value__.
    ObjectIndex status = g.Member(firstPair, "value")->Object();
    EXPECT_EQ(g.ClassOf(status).name, "NewItemStatus");
    EXPECT_EQ(g.Member(status, "value__")->AsInt32(), 2);
    // Date-time kind bits.
    ObjectIndex upgrades = g.Member(g.Root(), "upgradesData")->Object();
    DateTime stamp = g.Member(upgrades, "LastOfflineStamp")->AsDate();
    EXPECT_EQ(stamp.ticks, 639317178000000000);
    EXPECT_EQ(stamp.kind, DateTimeKind::Utc);
}

// Every prefix of every fixture fails cleanly with a "truncated" message, and byte flips never
// crash (they may decode: many bytes are plain data).
TEST(NrbfCodec, TruncatedAndFlippedFixturesFailCleanly)
{
    for (const std::string& name : fixtures::NrbfNames())
    {
        std::vector<uint8_t> bytes = fixtures::ReadBytes(fixtures::NrbfDir() + name + ".QAV");
        for (size_t n = 0; n < bytes.size(); ++n)
        {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
            Result<Graph> g = Decode(cut);
            ASSERT_FALSE(g.Ok()) << name << " cut at " << n;
            if (n > 0)
            {
                EXPECT_NE(g.ErrorMessage().find("truncated"), std::string::npos)
                    << name << " cut at " << n << ": " << g.ErrorMessage();
            }
        }
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)})
            {
                std::vector<uint8_t> bad = bytes;
                bad[i] ^= flip;
                Result<Graph> g = Decode(bad);
                if (g.Ok())
                {
                    // Whatever decodes must encode again without failing.
                    EXPECT_TRUE(NrbfWriter::Encode(g.Value()).Ok()) << name << " flip at " << i;
                }
                else
                {
                    EXPECT_FALSE(g.ErrorMessage().empty());
                }
            }
        }
    }
}

TEST(NrbfCodec, MalformedStreamsNameTheFault)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"not a stream", {0x42, 1, 2}, "not a serialized object stream"},
        {"bad version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).b, "version 2.0"},
        {"no MessageEnd", Bytes().Header().b, "without a MessageEnd"},
        {"dangling reference", Bytes().Header().Holder(1).U8(9).I32(42).U8(11).b,
         "MemberReference at offset 36 names object id 42"},
        {"missing root", Bytes().Header(7).Holder(1).U8(10).U8(11).b, "root object id 7"},
        {"duplicate id", Bytes().Header().Holder(1).U8(6).I32(1).Str("x").U8(11).b, "object id 1 is defined twice"},
        {"unknown record", Bytes().Header().U8(19).U8(11).b, "record type 19"},
        {"remoting", Bytes().Header().U8(21).U8(11).b, "MethodCall record at offset 17: remoting"},
        {"reference outside an object", Bytes().Header().U8(9).I32(1).U8(11).b, "MemberReference record at offset 17"},
        {"unknown library", Bytes().Header().U8(5).I32(1).Str("C").I32(0).I32(5).U8(11).b, "library id 5"},
        {"unknown metadata", Bytes().Header().U8(1).I32(1).I32(9).U8(11).b, "metadata of object id 9"},
        {"negative member count", Bytes().Header().U8(4).I32(1).Str("C").I32(-1).b, "member count is negative"},
        {"huge member count", Bytes().Header().U8(4).I32(1).Str("C").I32(100000000).b, "truncated"},
        {"huge array", Bytes().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).b, "truncated"},
        {"huge null run", Bytes().Header().U8(16).I32(1).I32(0x7FFFFFF0).U8(14).I32(0x7FFFFFF0).U8(11).b,
         "more than a stream"},
        {"null run past the end", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).U8(11).b, "covers 3 values"},
        {"bad primitive", Bytes().Header().U8(15).I32(1).I32(1).U8(18).b, "primitive type 18"},
        {"string length overflow", Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).b,
         "does not fit 31 bits"},
    };
    for (const Case& c : cases)
    {
        Result<Graph> g = Decode(c.bytes);
        ASSERT_FALSE(g.Ok()) << c.what;
        EXPECT_NE(g.ErrorMessage().find(c.expected), std::string::npos) << c.what << ": " << g.ErrorMessage();
    }
}

TEST(NrbfCodec, DeepNestingIsRefusedWithoutRecursion)
{
    Bytes b;
    b.Header();
    for (int i = 1; i <= 100000; ++i)
    {
        b.Holder(i);
    }
    Result<Graph> g = Decode(b.b);
    ASSERT_FALSE(g.Ok());
    EXPECT_NE(g.ErrorMessage().find("nest deeper than 256"), std::string::npos) << g.ErrorMessage();
}

TEST(NrbfCodec, CyclesAndForwardReferencesResolve)
{
    // Object 1 refers to 2, which refers back to 1.
    Bytes b;
    b.Header().Holder(1).U8(9).I32(2);
    b.U8(1).I32(2).I32(1).U8(9).I32(1).U8(11);
    Result<Graph> g = Decode(b.b);
    ASSERT_TRUE(g.Ok()) << g.ErrorMessage();
    const Graph& graph = g.Value();
    ObjectIndex second = graph.Member(graph.Root(), "m")->Object();
    EXPECT_EQ(graph.Member(second, "m")->Object(), graph.Root());
    Result<std::vector<uint8_t>> again = NrbfWriter::Encode(graph);
    ASSERT_TRUE(again.Ok()) << again.ErrorMessage();
    EXPECT_EQ(again.Value(), b.b);
}

TEST(NrbfCodec, EveryArrayKindAndPrimitiveRoundTrips)
{
    // An object array with a null run, a string, a boxed Int64 and a nested string array; a
    // rectangular Int16 array; a Char/Decimal/Double primitive mix in MemberPrimitiveTyped.
    Bytes b;
    b.Header();
    b.U8(16).I32(1).I32(8);                                // ArraySingleObject of 8
    b.U8(13).U8(3);                                        // 3 nulls
    b.U8(6).I32(2).Str("hi");                              // a string
    b.U8(8).U8(9).I32(-5).I32(-1);                         // Int64 -5
    b.U8(8).U8(3).U8(0xC3).U8(0xA9);                       // Char U+00E9
    b.U8(8).U8(5).Str("1.25");                             // Decimal
    b.U8(9).I32(3);                                        // -> rectangular array
    b.U8(7).I32(3).U8(2).I32(2).I32(2).I32(1).U8(0).U8(7); // BinaryArray Rectangular 2x1 Int16
    b.U8(0xFE).U8(0xFF).U8(0x02).U8(0x00);                 // -2, 2
    b.U8(17).I32(4).I32(2).U8(9).I32(2).U8(10);            // ArraySingleString: ref "hi", null
    b.U8(11);
    Result<Graph> g = Decode(b.b);
    ASSERT_TRUE(g.Ok()) << g.ErrorMessage();
    const Graph& graph = g.Value();
    auto items = graph.Values(graph.Root());
    ASSERT_EQ(items.size(), 8u);
    EXPECT_TRUE(items[0].IsNull() && items[2].IsNull());
    EXPECT_EQ(graph.Get(items[3].Object()).text, "hi");
    EXPECT_EQ(items[4].AsInt64(), -5);
    EXPECT_EQ(items[5].Bits(), 0xE9u);
    EXPECT_EQ(graph.Get(items[6].Object()).text, "1.25");
    const ArrayInfo& rect = graph.ArrayOf(items[7].Object());
    EXPECT_EQ(rect.kind, ArrayKind::Rectangular);
    EXPECT_EQ(graph.Values(items[7].Object())[0].AsInt32(), -2);
    Result<std::vector<uint8_t>> again = NrbfWriter::Encode(graph);
    ASSERT_TRUE(again.Ok()) << again.ErrorMessage();
    Result<Graph> back = Decode(again.Value());
    ASSERT_TRUE(back.Ok()) << back.ErrorMessage();
    EXPECT_EQ(NrbfWriter::Encode(back.Value()).Value(), again.Value());
}

TEST(NrbfCodec, IllFormedUtf8InAStringOrACharLoadsAndIsWrittenBack)
{
    // A string holding an overlong slash and a lone surrogate, and Char values spelled as a lone
    // surrogate and as an overlong 'A': the save loads, and writing it gives the same bytes back
    // except that the overlong Char is written in its shortest form.
    const std::string broken = "a\xC0\xAF\xED\xA0\x80z";
    Bytes b;
    b.Header();
    b.U8(16).I32(1).I32(3);                   // ArraySingleObject of 3
    b.U8(6).I32(2).Str(broken);               // the string
    b.U8(8).U8(3).U8(0xED).U8(0xA0).U8(0x80); // Char U+D800 (a lone surrogate)
    b.U8(8).U8(3).U8(0xC1).U8(0x81);          // Char 'A', overlong
    b.U8(11);
    Result<Graph> g = Decode(b.b);
    ASSERT_TRUE(g.Ok()) << g.ErrorMessage();
    auto items = g.Value().Values(g.Value().Root());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(g.Value().Get(items[0].Object()).text, broken) << "string bytes are kept verbatim";
    EXPECT_EQ(items[1].Bits(), 0xD800u);
    EXPECT_EQ(items[2].Bits(), std::uint64_t('A'));
    Result<std::vector<uint8_t>> again = NrbfWriter::Encode(g.Value());
    ASSERT_TRUE(again.Ok()) << again.ErrorMessage();
    std::vector<uint8_t> expected = b.b;
    const std::vector<uint8_t> overlongA = {8, 3, 0xC1, 0x81};
    auto at = std::search(expected.begin(), expected.end(), overlongA.begin(), overlongA.end());
    ASSERT_NE(at, expected.end());
    at = expected.erase(at + 2, at + 4);
    expected.insert(at, 'A');
    EXPECT_EQ(again.Value(), expected);
}

TEST(NrbfCodec, WriterRefusesValuesThatDoNotFitTheirType)
{
    Graph g;
    ClassDecl decl;
    decl.name = "Rec";
    decl.library = "Lib";
    decl.members = {{"count", {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}}};
    ObjectIndex obj = g.AddClassObject(g.AddClass(decl));
    g.Values(obj)[0] = Value::Bool(true);
    g.SetRoot(obj);
    Result<std::vector<uint8_t>> out = NrbfWriter::Encode(g);
    ASSERT_FALSE(out.Ok());
    EXPECT_EQ(out.ErrorMessage(), "class Rec member 'count': declared Int32 but holds Boolean");
}

TEST(NrbfCodec, AnInlineObjectAlsoReferencedStaysOneObjectAndAnInlineCycleEncodes)
{
    // Root (id 1) holds, in member "m", a Node written inline (id 2). Either it refers to itself
    // (an inline cycle) or to a top-level Node (id 3) that refers back to it (shared).
    struct Case
    {
        const char* what;
        int32_t innerRefersTo;
        size_t classObjects;
    };
    for (const Case& c : {Case{"inline cycle", 2, 2}, Case{"shared inline object", 3, 3}})
    {
        SCOPED_TRACE(c.what);
        // SystemClassWithMembersAndTypes: member "m" declared as the system class "Node", so a
        // Node in it is written inline, as a value type would be.
        Bytes b;
        b.Header().U8(4).I32(1).Str("Node").I32(1).Str("m").U8(3).Str("Node");
        b.U8(1).I32(2).I32(1).U8(9).I32(c.innerRefersTo); // inline ClassWithId 2 (Node)
        if (c.innerRefersTo == 3)
        {
            b.U8(1).I32(3).I32(1).U8(9).I32(2); // top-level ClassWithId 3, m -> 2
        }
        b.U8(11);
        Result<Graph> first = Decode(b.b);
        ASSERT_TRUE(first.Ok()) << first.ErrorMessage();
        Result<std::vector<uint8_t>> encoded = NrbfWriter::Encode(first.Value());
        ASSERT_TRUE(encoded.Ok()) << encoded.ErrorMessage();
        Result<Graph> second = Decode(encoded.Value());
        ASSERT_TRUE(second.Ok()) << second.ErrorMessage();
        const Graph& g = second.Value();
        ObjectIndex inner = g.Member(g.Root(), "m")->Object();
        ObjectIndex next = g.Member(inner, "m")->Object();
        EXPECT_EQ(c.innerRefersTo == 2 ? next : g.Member(next, "m")->Object(), inner) << "the same object, not a copy";
        size_t classObjects = 0;
        for (ObjectIndex i = 0; i < g.ObjectCount(); ++i)
        {
            classObjects += g.Get(i).kind == ObjectKind::Class ? 1 : 0;
        }
        EXPECT_EQ(classObjects, c.classObjects);
        EXPECT_EQ(NrbfWriter::Encode(g).Value(), encoded.Value()) << "a second round trip changes nothing";
    }
}

TEST(NrbfCodec, NullRunsCannotClaimMoreMemoryThanTheFileSizeAllows)
{
    auto nullRunArray = [](int32_t length)
    {
        Bytes b;
        b.Header();
        b.U8(16).I32(1).I32(length); // ArraySingleObject
        b.U8(14).I32(length);        // ObjectNullMultiple over all of it
        b.U8(11);
        return b.b;
    };
    // A long null run in a small file is fine while it stays inside the allowance...
    Result<Graph> small = Decode(nullRunArray(100000));
    ASSERT_TRUE(small.Ok()) << small.ErrorMessage();
    EXPECT_EQ(small.Value().ValueCount(), 100000u);
    // ...but a 2^28-element claim in 32 bytes is refused before anything is allocated.
    Result<Graph> huge = Decode(nullRunArray(1 << 28));
    ASSERT_FALSE(huge.Ok());
    EXPECT_NE(
        huge.ErrorMessage().find("declares 268435456 members or elements, more than a stream of 32 bytes may claim"),
        std::string::npos)
        << huge.ErrorMessage();
    // Many small claims add up the same way: 600 null-run arrays of 100,000 each.
    Bytes many;
    many.Header();
    many.U8(16).I32(1).I32(600);
    for (int i = 0; i < 600; ++i)
    {
        many.U8(16).I32(2 + i).I32(100000).U8(14).I32(100000);
    }
    many.U8(11);
    Result<Graph> added = Decode(many.b);
    ASSERT_FALSE(added.Ok());
    EXPECT_NE(added.ErrorMessage().find("may claim"), std::string::npos) << added.ErrorMessage();
}

TEST(NrbfCodec, NamesFromTheFileAppearInErrorsOnlyAsEscapedText)
{
    // A typed class whose member name holds a terminal escape and a line break, and an undefined
    // binary type, so the error quotes the name.
    Bytes b;
    b.Header().U8(4).I32(1).Str("C").I32(1).Str("\x1b[2J\nx").U8(9).U8(11);
    Result<Graph> g = Decode(b.b);
    ASSERT_FALSE(g.Ok());
    EXPECT_NE(g.ErrorMessage().find("member '\\x1B[2J\\nx' has binary type 9"), std::string::npos) << g.ErrorMessage();
    EXPECT_EQ(g.ErrorMessage().find('\n'), std::string::npos);
}

TEST(NrbfCodec, ADeclarationReadBeforeIsTakenOnlyWhenItsLibrariesAndBudgetMatch)
{
    // Two streams whose class records are the same bytes, the library they name differing.
    auto stream = [](const std::string& library)
    {
        Graph g;
        ClassDecl decl;
        decl.name = "Rec";
        decl.library = library;
        decl.members = {{"count", {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}}};
        ObjectIndex obj = g.AddClassObject(g.AddClass(decl));
        g.Values(obj)[0] = Value::Int32(7);
        g.SetRoot(obj);
        return NrbfWriter::Encode(g).Take();
    };
    for (const char* library : {"First", "Second", "First"})
    {
        Result<Graph> g = Decode(stream(library));
        ASSERT_TRUE(g.Ok()) << g.ErrorMessage();
        EXPECT_EQ(g.Value().ClassOf(g.Value().Root()).library, library);
        EXPECT_EQ(g.Value().Values(g.Value().Root())[0].AsInt32(), 7);
    }

    // A declaration taken from before is charged exactly what reading it charged: the smallest
    // budget that reads a stream is the same, and one byte less fails at the same place, whether
    // or not its classes were read before. The library's name is changed (same length) so that
    // the first reading below meets none of them.
    auto renamed = [](char last)
    {
        std::vector<uint8_t> bytes = fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV");
        const std::string name = "GameData";
        auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        EXPECT_NE(at, bytes.end());
        at[7] = uint8_t(last);
        return bytes;
    };
    auto limits = [](uint64_t allowance)
    {
        ReaderLimits l;
        l.memoryPerInputByte = 0;
        l.memoryAllowance = allowance;
        return l;
    };
    const std::vector<uint8_t> probe = renamed('Y');
    uint64_t low = 0, high = uint64_t(1) << 20; // fails at low, reads at high
    while (high - low > 1)
    {
        uint64_t mid = (low + high) / 2;
        (NrbfReader::Decode(probe, limits(mid)).Ok() ? high : low) = mid;
    }
    const std::vector<uint8_t> bytes = renamed('X');
    Result<Graph> cold = NrbfReader::Decode(bytes, limits(low));
    ASSERT_FALSE(cold.Ok());
    ASSERT_TRUE(NrbfReader::Decode(bytes, limits(high)).Ok());
    Result<Graph> warm = NrbfReader::Decode(bytes, limits(low));
    ASSERT_FALSE(warm.Ok());
    EXPECT_EQ(warm.ErrorMessage(), cold.ErrorMessage());
}
