// The data-file cipher: replaces the content of an XML data file's root by one Base64 block of
// AES-256-ECB text and turns such a block back into XML. Its class-level operations work on
// strings and documents in memory; EncryptXML and DecryptXML are authoring tools that rewrite a
// data file in the resource folder. It never runs in the game's flow and never logs a key.
#pragma once

#include "engine/io/Result.h"
#include "engine/io/XmlDocument.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Cipher and authoring tool for XML data files.
class XMLEncrypter
{
public:
    /// The key text the game's data files use; the setting `key` starts with it.
    static constexpr const char* kDefaultKey = "lumenparcelwickstonebayquiverhue";

    /// A text asset: its name (no extension) and its text.
    struct TextAsset
    {
        std::string name;
        std::string text;
    };

    /// Class-level setting: the cipher key text, 32 characters (its UTF-8 bytes are the key).
    static std::string key;

    /// Setting: the data file to rewrite; nothing set means the authoring operations do nothing.
    std::optional<TextAsset> xmlFile;
    /// Output folder: `dataFolder` + "/Resources/XML Files/", set on creation and on Awake.
    std::string xmlFilesPath;

    /// A component whose output folder lies under `dataFolder`.
    explicit XMLEncrypter(std::string dataFolder = ".");
    /// Sets `xmlFilesPath` again from the data folder.
    void Awake();
    /// Where the authoring operations send their three-line report and notes ("Encrypted!").
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

    /// The Base64 text of the AES encryption of the UTF-8 bytes of `toEncrypt`.
    static engine::Result<std::string> Encrypt(std::string_view toEncrypt);
    /// The text that `toDecrypt` (Base64) decrypts to; fails on bad Base64, length or padding.
    static engine::Result<std::string> Decrypt(std::string_view toDecrypt);
    /// When the root has at most one child node, replaces it by the decryption of its inner XML
    /// (attributes dropped); otherwise leaves the document untouched.
    static engine::Status CheckForEncryption(engine::XmlDocument& xmlDoc);

    /// Encrypts the content of `doc`'s root unless it has at most one child node; returns
    /// whether the document changed.
    static engine::Result<bool> EncryptDocument(engine::XmlDocument& doc);
    /// Decrypts `doc`'s root when it has at most one child node; returns whether it changed.
    static engine::Result<bool> DecryptDocument(engine::XmlDocument& doc);

    /// Authoring: encrypts `xmlFile` into `xmlFilesPath` + its name + ".xml" (see EncryptDocument).
    engine::Status EncryptXML();
    /// Authoring: decrypts `xmlFile` into `xmlFilesPath` + its name + ".xml" when it is encrypted.
    engine::Status DecryptXML();

private:
    engine::Result<std::string> OutputPath() const;
    void Log(const std::string& line) const;

    std::string m_dataFolder;
    std::function<void(const std::string&)> m_log;
};
