// swarmline-xml: the data-file cipher's authoring tool. Encrypts the content of a data file's
// root into one Base64 block, or decrypts such a block back into XML, in place or into --out.
// A wrong key (bad padding, or text that is not well-formed XML) is refused with exit status 1,
// and nothing is written until the result has been read back.
// The key is the game's setting; SWARMLINE_XML_KEY overrides it (never a command-line argument,
// so it does not show in process lists).
#include "engine/io/AtomicFile.h"
#include "engine/io/XmlDocument.h"
#include "game/content/XMLEncrypter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr const char* kUsage = "usage: swarmline-xml encrypt|decrypt FILE [--out FILE]";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "swarmline-xml: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5)
    {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    const std::string command = argv[1];
    const std::string input = argv[2];
    std::string output = input;
    if ((command != "encrypt" && command != "decrypt") || (argc == 5 && std::string(argv[3]) != "--out"))
    {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    if (argc == 5)
    {
        output = argv[4];
    }
    if (const char* key = std::getenv("SWARMLINE_XML_KEY"); key != nullptr && *key != '\0')
    {
        XMLEncrypter::key = key;
    }
    auto bytes = engine::AtomicFile::Read(input);
    if (!bytes)
    {
        return Fail(bytes.ErrorMessage());
    }
    std::string text(bytes.Value().begin(), bytes.Value().end());
    auto doc = engine::XmlDocument::Parse(text, input);
    if (!doc)
    {
        return Fail(doc.ErrorMessage());
    }
    auto changed =
        command == "encrypt" ? XMLEncrypter::EncryptDocument(doc.Value()) : XMLEncrypter::DecryptDocument(doc.Value());
    if (!changed)
    {
        return Fail(changed.ErrorMessage());
    }
    if (!changed.Value())
    {
        std::printf("%s: %s; nothing written\n", input.c_str(),
                    command == "encrypt" ? "the root has at most one child node (taken as encrypted)"
                                         : "the root has two or more child nodes (taken as plain)");
        return 0;
    }
    // The result is checked before anything is written: it must parse again, and an encrypted
    // file must decrypt back to the very content it was made from.
    const std::string result = doc.Value().ToString();
    auto reparsed = engine::XmlDocument::Parse(result, output);
    if (!reparsed)
    {
        return Fail("the " + command + "ed file does not read back (" + reparsed.ErrorMessage() + "); " + output +
                    " is not written");
    }
    if (command == "encrypt")
    {
        auto original = engine::XmlDocument::Parse(text, input);
        auto back = XMLEncrypter::DecryptDocument(reparsed.Value());
        if (!original || !back || !back.Value() ||
            reparsed.Value().Root().InnerXml() != original.Value().Root().InnerXml())
        {
            return Fail("the encrypted file does not decrypt back to " + input + "; " + output + " is not written");
        }
    }
    if (engine::Status s = doc.Value().Save(output); !s)
    {
        return Fail(s.ErrorMessage());
    }
    std::printf("%s: %s into %s\n", input.c_str(), command == "encrypt" ? "encrypted" : "decrypted", output.c_str());
    return 0;
}
