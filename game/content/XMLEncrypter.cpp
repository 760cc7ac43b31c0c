/*
 * Turns text into Base64 AES cipher text and back, and applies this to the root of an XML document
 * or to a whole data file. The string operations check the shared key first; the document
 * operations build on them, and the file operations parse the asset, pass the document on and save
 * the result. A root with more than one child node counts as plain, any other as encrypted, so
 * encrypting a document twice leaves it as it was after the first time.
 */
#include "game/content/XMLEncrypter.h"

#include "engine/io/Aes256Ecb.h"
#include "engine/io/Base64.h"

using engine::Error;
using engine::Result;
using engine::Status;
using engine::XmlDocument;

std::string XMLEncrypter::key = XMLEncrypter::kDefaultKey;

namespace
{
std::span<const uint8_t> AsBytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

Status CheckKey()
{
    // size() counts bytes, not characters: 32 characters with one é among them make 33 bytes in
    // UTF-8 and are refused.
    if (XMLEncrypter::key.size() != engine::Aes256Ecb::kKeyBytes)
    {
        return Error{"the cipher key must be 32 bytes of UTF-8, not " + std::to_string(XMLEncrypter::key.size())};
    }
    return {};
}
} // namespace

XMLEncrypter::XMLEncrypter(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) { Awake(); }

// The constructor calls this after m_dataFolder is set; a path assigned by hand is overwritten on
// each call.
void XMLEncrypter::Awake() { xmlFilesPath = m_dataFolder + "/Resources/XML Files/"; }

void XMLEncrypter::Log(const std::string& line) const
{
    if (m_log)
    {
        m_log(line);
    }
}

Result<std::string> XMLEncrypter::Encrypt(std::string_view toEncrypt)
{
    if (Status k = CheckKey(); !k)
    {
        return Error{k.ErrorMessage()};
    }
    auto cipher = engine::Aes256Ecb::Encrypt(AsBytes(key), AsBytes(toEncrypt));
    if (!cipher)
    {
        return Error{cipher.ErrorMessage()};
    }
    // Cipher bytes can take values that XML does not allow, so they are written as Base64, which
    // can stand in an element as it is.
    return engine::Base64::Encode(cipher.Value());
}

Result<std::string> XMLEncrypter::Decrypt(std::string_view toDecrypt)
{
    if (Status k = CheckKey(); !k)
    {
        return Error{k.ErrorMessage()};
    }
    auto bytes = engine::Base64::Decode(toDecrypt);
    if (!bytes)
    {
        return Error{bytes.ErrorMessage()};
    }
    auto plain = engine::Aes256Ecb::Decrypt(AsBytes(key), bytes.Value());
    if (!plain)
    {
        return Error{plain.ErrorMessage()};
    }
    return std::string(plain.Value().begin(), plain.Value().end());
}

Status XMLEncrypter::CheckForEncryption(XmlDocument& xmlDoc)
{
    engine::XmlElement root = xmlDoc.Root();
    if (!root.Valid() || root.ChildNodeCount() > 1)
    {
        return {};
    }
    auto plain = Decrypt(root.InnerXml());
    if (!plain)
    {
        return Error{xmlDoc.FileName() + ": cannot decrypt <" + root.Name() + ">: " + plain.ErrorMessage()};
    }
    // Reached only after the decryption has succeeded, so a failure there leaves the document as
    // it was.
    root.RemoveAll();
    return root.SetInnerXml(plain.Value());
}

Result<bool> XMLEncrypter::EncryptDocument(XmlDocument& doc)
{
    engine::XmlElement root = doc.Root();
    if (!root.Valid())
    {
        return Error{doc.FileName() + ": no root element after the XML declaration"};
    }
    // A root with a single child element is skipped too, because the count alone cannot tell it
    // from a block of cipher text.
    if (root.ChildNodeCount() <= 1)
    {
        return false;
    }
    auto cipher = Encrypt(root.InnerXml());
    if (!cipher)
    {
        return Error{doc.FileName() + ": " + cipher.ErrorMessage()};
    }
    root.RemoveAll();
    root.SetInnerText(cipher.Value());
    return true;
}

Result<bool> XMLEncrypter::DecryptDocument(XmlDocument& doc)
{
    engine::XmlElement root = doc.Root();
    if (!root.Valid())
    {
        return Error{doc.FileName() + ": no root element after the XML declaration"};
    }
    if (root.ChildNodeCount() > 1)
    {
        return false;
    }
    auto plain = Decrypt(root.InnerText());
    if (!plain)
    {
        return Error{doc.FileName() + ": cannot decrypt <" + root.Name() + ">: " + plain.ErrorMessage()};
    }
    // A wrong key can by chance leave valid padding, so bad text may show up only here, when it is
    // parsed.
    if (Status s = root.SetInnerXml(plain.Value()); !s)
    {
        return Error{
            doc.FileName() + ": cannot decrypt <" + root.Name() +
            ">: the decrypted text is not well-formed XML (wrong key or damaged cipher text): " + s.ErrorMessage()};
    }
    return true;
}

// Reads xmlFile without a test, so callers must first make sure it is set. With data folder "."
// and the name "items" the path is ./Resources/XML Files/items.xml. A slash could lead out of that
// folder and a null character would cut the path short, so such names are refused.
Result<std::string> XMLEncrypter::OutputPath() const
{
    const std::string& name = xmlFile->name;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
    {
        return Error{"the data file's name '" + name + "' is not a plain file name"};
    }
    return xmlFilesPath + name + ".xml";
}

Status XMLEncrypter::EncryptXML()
{
    if (!xmlFile)
    {
        return {};
    }
    auto doc = XmlDocument::Parse(xmlFile->text, xmlFile->name);
    if (!doc)
    {
        return Error{doc.ErrorMessage()};
    }
    engine::XmlElement root = doc.Value().Root();
    Log(xmlFile->name);
    Log(root.Name());
    Log(std::to_string(root.ChildNodeCount()));
    auto path = OutputPath();
    if (!path)
    {
        return Error{path.ErrorMessage()};
    }
    auto changed = EncryptDocument(doc.Value());
    if (!changed)
    {
        return Error{changed.ErrorMessage()};
    }
    if (!changed.Value())
    {
        Log("Skipping encryption");
        return {};
    }
    Log("Encrypted!");
    return doc.Value().Save(path.Value());
}

Status XMLEncrypter::DecryptXML()
{
    if (!xmlFile)
    {
        return {};
    }
    auto doc = XmlDocument::Parse(xmlFile->text, xmlFile->name);
    if (!doc)
    {
        return Error{doc.ErrorMessage()};
    }
    auto path = OutputPath();
    if (!path)
    {
        return Error{path.ErrorMessage()};
    }
    auto changed = DecryptDocument(doc.Value());
    if (!changed)
    {
        return Error{changed.ErrorMessage()};
    }
    // An unchanged document counts as a success without a save, so no output file is written for
    // it.
    return changed.Value() ? doc.Value().Save(path.Value()) : Status{};
}
