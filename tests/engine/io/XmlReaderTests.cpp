// The shared XML reading rules: root after the declaration, entries, exact names, int32 and
// enumeration parsing, and messages that name the file and the element.
#include "engine/io/XmlReader.h"

#include <gtest/gtest.h>

using engine::XmlDocument;
using engine::XmlReader;

namespace
{

enum class Kind
{
    Small = 0,
    Large = 1,
};

// The entries differ so that each rule has a case: " 12 " has blanks round the number, "12x" a
// trailing letter, and "small" differs from "Small" in its first letter alone.
constexpr const char* kLevels = R"(<?xml version="1.0" encoding="utf-8"?>
<Levels>
  <!-- comments are not entries -->
  <Level id="1" count=" 12 " kind="Small"><Reward>40</Reward></Level>
  <Level id="2" count="-3" kind="Large" Extra="ignored"/>
  <Level id="3" count="12x" kind="small"/>
</Levels>)";

} // namespace

TEST(XmlReader, ReadsEntriesNumbersAndEnumerations)
{
    auto doc = XmlDocument::Parse(kLevels, "levels.xml");
    ASSERT_TRUE(doc.Ok()) << doc.ErrorMessage();
    XmlReader r(doc.Value());
    auto entries = r.Entries();
    ASSERT_TRUE(entries.Ok());
    // The comment inside <Levels> adds nothing to the count: three <Level> elements give three
    // entries.
    ASSERT_EQ(entries.Value().size(), 3u);
    const auto& e = entries.Value();
    EXPECT_EQ(r.Int(e[0], "count").Value(), 12);
    EXPECT_EQ(r.Int(e[1], "count").Value(), -3);
    EXPECT_EQ(r.IntText(r.Child(e[0], "Reward").Value()).Value(), 40);
    auto kind = r.Enum<Kind>(e[1], "kind", {{"Small", Kind::Small}, {"Large", Kind::Large}});
    EXPECT_EQ(kind.Value(), Kind::Large);
}

TEST(XmlReader, ErrorsNameTheFileElementAndAttribute)
{
    auto doc = XmlDocument::Parse(kLevels, "levels.xml");
    ASSERT_TRUE(doc.Ok());
    XmlReader r(doc.Value());
    const auto e = r.Entries().Value();
    // Messages count entries from one, so index 2 is reported as entry 3.
    EXPECT_EQ(r.Int(e[2], "count").ErrorMessage(),
              "levels.xml: <Level> (entry 3): attribute \"count\" = \"12x\" is not a whole number in the int32 range");
    // The file spells it "id"; names are matched with their case, so "ID" counts as missing.
    EXPECT_EQ(r.Int(e[0], "ID").ErrorMessage(), "levels.xml: <Level> (entry 1): missing attribute \"ID\"");
    // The outer parentheses keep the macro from splitting its argument at the commas in the
    // braces.
    EXPECT_EQ((r.Enum<Kind>(e[2], "kind", {{"Small", Kind::Small}, {"Large", Kind::Large}}).ErrorMessage()),
              "levels.xml: <Level> (entry 3): attribute \"kind\" = \"small\" is not one of Small, Large");
    EXPECT_EQ(r.Child(e[1], "Reward").ErrorMessage(), "levels.xml: <Level> (entry 2): missing child element <Reward>");
    // 2147483648 is one more than the largest int32, while -2147483648 below is the smallest and
    // must still parse.
    EXPECT_FALSE(XmlReader::ParseInt("2147483648"));
    EXPECT_EQ(*XmlReader::ParseInt("-2147483648"), INT32_MIN);
}

TEST(XmlReader, MalformedAndRootlessFilesAreErrors)
{
    auto bad = XmlDocument::Parse("<?xml version=\"1.0\"?><a><b></a>", "bad.xml");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.ErrorMessage().find("bad.xml: XML error at offset"), std::string::npos) << bad.ErrorMessage();
    // Parsing accepts a file without a declaration; the error comes later, when Entries looks for
    // the root, and so the two steps are checked apart.
    auto noDecl = XmlDocument::Parse("<Levels><Level/></Levels>", "nodecl.xml");
    ASSERT_TRUE(noDecl.Ok());
    XmlReader r(noDecl.Value());
    EXPECT_EQ(r.Entries().ErrorMessage(), "nodecl.xml: no root element after the XML declaration");
}
