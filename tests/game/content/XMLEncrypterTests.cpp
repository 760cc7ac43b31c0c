// The data-file cipher: string round trips, encrypting and decrypting data files, and the
// detection rule (at most one child node means encrypted).
#include "engine/io/AtomicFile.h"
#include "game/content/XMLEncrypter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;
using engine::XmlDocument;

namespace
{

// Exercises the cipher at three levels: plain strings, parsed documents changed in memory, and
// whole files written below a temporary folder. The fixture gives each test process its own output
// tree, and Output reads a written file back for parsing. The key is a static shared by all calls,
// so the fixture restores the default before and after each test, and tests may change it freely.
// The sample below has two entries because a root with a single child already counts as encrypted
// and would be skipped.
constexpr const char* kTwoEntries = R"(<?xml version="1.0" encoding="utf-8"?>
<Characters version="2" author="design">
  <Character id="char_1" cost="0"/>
  <Character id="char_2" cost="500"/>
</Characters>)";

class XMLEncrypterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side from deleting each other's
        // files.
        m_dir = fs::temp_directory_path() / ("swarmline-xmlenc-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Resources" / "XML Files");
        XMLEncrypter::key = XMLEncrypter::kDefaultKey;
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        XMLEncrypter::key = XMLEncrypter::kDefaultKey;
    }
    std::string Output(const std::string& name) const
    {
        // A missing file reads as an empty string, so a failed write shows up as a parse error in
        // the test.
        std::ifstream in(m_dir / "Resources" / "XML Files" / (name + ".xml"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path m_dir;
};

} // namespace

TEST_F(XMLEncrypterTest, EncryptingAbcGivesOnePaddedBlock)
{
    auto cipher = XMLEncrypter::Encrypt("abc");
    ASSERT_TRUE(cipher.Ok()) << cipher.ErrorMessage();
    // Three bytes are padded to one block of 16, and Base64 turns 16 bytes into 24 characters. As
    // 16 leaves a remainder of 1 when divided by 3, the last two are padding.
    EXPECT_EQ(cipher.Value().size(), 24u);
    EXPECT_EQ(cipher.Value().substr(22), "==");
    EXPECT_EQ(XMLEncrypter::Decrypt(cipher.Value()).Value(), "abc");
    // The two non-ASCII bytes have to come back unchanged, so the text is handled as raw bytes.
    EXPECT_EQ(XMLEncrypter::Decrypt(XMLEncrypter::Encrypt("caf\xc3\xa9").Value()).Value(), "caf\xc3\xa9");
}

TEST_F(XMLEncrypterTest, AgreesWithAnIndependentImplementation)
{
    // Known answers made with the OpenSSL command line (tests/fixtures/xml/README.md).
    EXPECT_EQ(XMLEncrypter::Encrypt("abc").Value(), "bag9p0WeO7rKwLrqenB9JA==");
    std::ifstream in(std::string(SWARMLINE_SOURCE_DIR) + "/tests/fixtures/xml/characters_encrypted.xml");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto doc = XmlDocument::Parse(text, "characters_encrypted.xml");
    ASSERT_TRUE(doc.Ok()) << doc.ErrorMessage();
    // The document is decrypted in place, so its entries can be compared directly with those of
    // the plain file.
    ASSERT_TRUE(XMLEncrypter::CheckForEncryption(doc.Value()).Ok());
    std::ifstream plainIn(std::string(SWARMLINE_SOURCE_DIR) + "/tests/fixtures/xml/characters_plain.xml");
    std::string plainText{std::istreambuf_iterator<char>(plainIn), std::istreambuf_iterator<char>()};
    auto plain = XmlDocument::Parse(plainText, "characters_plain.xml");
    ASSERT_TRUE(plain.Ok());
    auto entries = doc.Value().Root().ChildElements();
    auto expected = plain.Value().Root().ChildElements();
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(expected.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(entries[i].Attribute("id"), expected[i].Attribute("id"));
        EXPECT_EQ(entries[i].Attribute("cost"), expected[i].Attribute("cost"));
    }
}

TEST_F(XMLEncrypterTest, DecryptRefusesBadTextAndWrongKeys)
{
    EXPECT_NE(XMLEncrypter::Decrypt("not base64!").ErrorMessage().find("invalid Base64"), std::string::npos);
    // Four valid characters decode to just 3 bytes, so this passes the Base64 check and fails on
    // the block size.
    EXPECT_NE(XMLEncrypter::Decrypt("YWJj").ErrorMessage().find("16-byte blocks"), std::string::npos);
    std::string cipher = XMLEncrypter::Encrypt("abc").Value();
    // This key has the required 32 characters, so the failure comes from decrypting with it and
    // not from the length check.
    XMLEncrypter::key = "lumenparcelwickstonebayquiverhuf";
    EXPECT_FALSE(XMLEncrypter::Decrypt(cipher).Ok());
    // A key of the wrong length can be assigned, and is reported only when the cipher is used.
    XMLEncrypter::key = "short";
    EXPECT_NE(XMLEncrypter::Encrypt("abc").ErrorMessage().find("32 bytes"), std::string::npos);
}

TEST_F(XMLEncrypterTest, EncryptXMLRewritesTheRootAsOneBase64TextNode)
{
    XMLEncrypter enc(m_dir.string());
    std::vector<std::string> log;
    enc.SetLog([&](const std::string& line) { log.push_back(line); });
    enc.xmlFile = XMLEncrypter::TextAsset{"Characters", kTwoEntries};
    ASSERT_TRUE(enc.EncryptXML().Ok());
    EXPECT_EQ(log, (std::vector<std::string>{"Characters", "Characters", "2", "Encrypted!"}));

    auto doc = XmlDocument::Parse(Output("Characters"), "Characters.xml");
    ASSERT_TRUE(doc.Ok()) << doc.ErrorMessage();
    // The whole content, both entries included, is now one text node under the root, which keeps
    // its name but not its version attribute.
    engine::XmlElement root = doc.Value().Root();
    EXPECT_EQ(root.Name(), "Characters");
    EXPECT_FALSE(root.Attribute("version"));
    EXPECT_EQ(root.ChildNodeCount(), 1u);
    EXPECT_TRUE(root.ChildElements().empty());

    // Decrypting restores both entries with their attributes.
    enc.xmlFile = XMLEncrypter::TextAsset{"Characters", Output("Characters")};
    ASSERT_TRUE(enc.DecryptXML().Ok());
    auto plain = XmlDocument::Parse(Output("Characters"), "Characters.xml");
    ASSERT_TRUE(plain.Ok());
    auto entries = plain.Value().Root().ChildElements();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(*entries[1].Attribute("cost"), "500");
}

TEST_F(XMLEncrypterTest, SingleEntryFilesAreNeverEncrypted)
{
    XMLEncrypter enc(m_dir.string());
    std::vector<std::string> log;
    enc.SetLog([&](const std::string& line) { log.push_back(line); });
    enc.xmlFile = XMLEncrypter::TextAsset{"One", "<?xml version=\"1.0\"?><Root><Entry a=\"1\"/></Root>"};
    // Skipping is a success, not an error: an encrypted form could not be told from a plain root
    // with one child. No output file is written either.
    ASSERT_TRUE(enc.EncryptXML().Ok());
    EXPECT_EQ(log.back(), "Skipping encryption");
    EXPECT_FALSE(fs::exists(m_dir / "Resources" / "XML Files" / "One.xml"));
    XMLEncrypter none(m_dir.string());
    EXPECT_TRUE(none.EncryptXML().Ok()); // no file set: nothing happens
}

TEST_F(XMLEncrypterTest, CheckForEncryptionDecryptsOnlyEncryptedDocuments)
{
    const char* plainThree = "<?xml version=\"1.0\"?><R><E a=\"1\"/><E a=\"2\"/><E a=\"3\"/></R>";
    auto plain = XmlDocument::Parse(plainThree, "plain.xml");
    ASSERT_TRUE(plain.Ok());
    std::string before = plain.Value().ToString();
    // Three children mark the document as plain, so the check must succeed and leave its text
    // exactly as it was.
    ASSERT_TRUE(XMLEncrypter::CheckForEncryption(plain.Value()).Ok());
    EXPECT_EQ(plain.Value().ToString(), before);

    auto doc = XmlDocument::Parse(kTwoEntries, "Characters.xml");
    ASSERT_TRUE(XMLEncrypter::EncryptDocument(doc.Value()).Value());
    // Writing the document out and parsing it again makes the check work on text from a file, as a
    // loader would see it.
    auto encrypted = XmlDocument::Parse(doc.Value().ToString(), "Characters.xml");
    ASSERT_TRUE(XMLEncrypter::CheckForEncryption(encrypted.Value()).Ok());
    EXPECT_EQ(encrypted.Value().Root().ChildElements().size(), 2u);

    // One text child makes this count as encrypted, but the valid Base64 holds only 11 bytes, less
    // than a block. The error must name both the document and the root element.
    auto broken = XmlDocument::Parse("<?xml version=\"1.0\"?><R>bm90IGEgYmxvY2s=</R>", "broken.xml");
    auto s = XMLEncrypter::CheckForEncryption(broken.Value());
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.ErrorMessage().find("broken.xml: cannot decrypt <R>"), std::string::npos) << s.ErrorMessage();
}

TEST_F(XMLEncrypterTest, AssetNamesCannotLeaveTheOutputFolder)
{
    XMLEncrypter enc(m_dir.string());
    // Joined to the output path, this name would climb out of it, so it has to be refused with an
    // error status.
    enc.xmlFile = XMLEncrypter::TextAsset{"../../escape", kTwoEntries};
    engine::Status s = enc.EncryptXML();
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.ErrorMessage().find("not a plain file name"), std::string::npos);
}

TEST_F(XMLEncrypterTest, NoneOfTwoThousandWrongKeysDecryptsADataFile)
{
    auto doc = XmlDocument::Parse(kTwoEntries, "Characters.xml");
    ASSERT_TRUE(doc.Ok());
    ASSERT_TRUE(XMLEncrypter::EncryptDocument(doc.Value()).Value());
    const std::string encrypted = doc.Value().ToString();
    // A fixed seed repeats the same keys on each run, so a failure can be reproduced.
    std::mt19937 random(2024);
    int accepted = 0;
    int badPadding = 0;
    for (int round = 0; round < 2000; ++round)
    {
        // Each key has the full 32 characters, drawn from the printable range, so none is turned
        // away for its length.
        std::string key(32, ' ');
        for (char& c : key)
        {
            c = char(std::uniform_int_distribution<int>('!', '~')(random));
        }
        XMLEncrypter::key = key;
        // A fresh copy for every round, so that one attempt cannot affect the next.
        auto copy = XmlDocument::Parse(encrypted, "Characters.xml");
        auto result = XMLEncrypter::DecryptDocument(copy.Value());
        accepted += result.Ok() ? 1 : 0;
        badPadding += !result.Ok() && result.ErrorMessage().find("bad padding") != std::string::npos ? 1 : 0;
        // Two refusals are allowed: the padding does not fit, or it fits and the decrypted text is
        // not XML.
        if (!result.Ok() && result.ErrorMessage().find("bad padding") == std::string::npos)
        {
            EXPECT_NE(result.ErrorMessage().find("not well-formed XML (wrong key"), std::string::npos)
                << result.ErrorMessage();
        }
    }
    EXPECT_EQ(accepted, 0);
    // With no key accepted, fewer than 2000 padding errors means that at least one key got past
    // the padding and was stopped by the XML parser.
    EXPECT_LT(badPadding, 2000) << "some keys give valid padding by chance; the XML check must catch those";
}
