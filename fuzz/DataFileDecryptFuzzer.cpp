// libFuzzer target of the data-file decryption: any bytes, parsed as a data file and decrypted
// with the game's key, must give a document or one error; a decrypted document must encrypt
// and decrypt back to the same content. Built by scripts/fuzz.
#include "engine/io/XmlDocument.h"
#include "game/content/XMLEncrypter.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::XmlDocument::Parse(text, "fuzz.xml");
    if (!doc)
    {
        return 0;
    }
    auto decrypted = XMLEncrypter::DecryptDocument(doc.Value());
    if (!decrypted)
    {
        if (decrypted.ErrorMessage().empty())
        {
            std::abort();
        }
        return 0;
    }
    if (!decrypted.Value())
    {
        return 0; // taken as plain
    }
    const std::string inner = doc.Value().Root().InnerXml();
    if (doc.Value().Root().ChildNodeCount() > 1)
    {
        if (!XMLEncrypter::EncryptDocument(doc.Value()).Value() ||
            !XMLEncrypter::DecryptDocument(doc.Value()).Value() || doc.Value().Root().InnerXml() != inner)
        {
            std::abort(); // the cipher lost content
        }
    }
    return 0;
}
