// The reading rules every XML data loader follows: the root is the node after the XML
// declaration, every child element of the root is one entry, attributes and child elements match
// by exact name, numbers are decimal int32 and enumerations are given by name. Errors name the
// file and the element; the reader never logs and never changes the document.
#pragma once

#include "engine/io/Result.h"
#include "engine/io/XmlDocument.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

/// Reads entries, numbers and enumeration names from one parsed data file.
class XmlReader
{
public:
    /// Reads from `doc`, which must outlive the reader.
    explicit XmlReader(const XmlDocument& doc) : m_doc(doc) {}

    /// The root's child elements, one per entry; fails when the file has no root after its
    /// XML declaration.
    Result<std::vector<XmlElement>> Entries() const;
    /// A required attribute's text.
    Result<std::string> String(const XmlElement& e, std::string_view attribute) const;
    /// A required attribute parsed as a decimal int32 (surrounding spaces and a sign allowed).
    Result<int32_t> Int(const XmlElement& e, std::string_view attribute) const;
    /// The element's inner text parsed as a decimal int32.
    Result<int32_t> IntText(const XmlElement& e) const;
    /// A required child element.
    Result<XmlElement> Child(const XmlElement& e, std::string_view name) const;
    /// A required attribute given by enumeration name (case-sensitive).
    template <class E>
    Result<E> Enum(const XmlElement& e, std::string_view attribute,
                   std::initializer_list<std::pair<std::string_view, E>> names) const
    {
        Result<std::string> text = String(e, attribute);
        if (!text)
        {
            return Error{text.ErrorMessage()};
        }
        std::string known;
        for (const auto& [name, value] : names)
        {
            if (name == text.Value())
            {
                return value;
            }
            known += known.empty() ? "" : ", ";
            known += name;
        }
        return Error{Where(e) + ": attribute \"" + std::string(attribute) + "\" = \"" + text.Value() +
                     "\" is not one of " + known};
    }
    /// "FILE: <Name> (entry N)", the prefix of every message about `e`.
    std::string Where(const XmlElement& e) const;
    /// Parses decimal int32 text; nothing on anything else.
    static std::optional<int32_t> ParseInt(std::string_view text);

private:
    const XmlDocument& m_doc;
};

} // namespace engine
