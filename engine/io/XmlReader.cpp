/*
 * Turns elements of a parsed XML document into strings, integers and child handles, returning
 * failures as Error values. Int builds on String, and Int and IntText both leave the number rules
 * to ParseInt, so attributes and element text accept the same spellings.
 */
#include "engine/io/XmlReader.h"

#include <charconv>

namespace engine
{

// The entry number counts within the element's own parent, so for a nested element it is not the
// position under the root.
std::string XmlReader::Where(const XmlElement& e) const
{
    return m_doc.FileName() + ": <" + e.Name() + "> (entry " + std::to_string(e.Position()) + ")";
}

Result<std::vector<XmlElement>> XmlReader::Entries() const
{
    XmlElement root = m_doc.Root();
    if (!root.Valid())
    {
        return Error{m_doc.FileName() + ": no root element after the XML declaration"};
    }
    // A root without child elements gives an empty list, not an error.
    return root.ChildElements();
}

Result<std::string> XmlReader::String(const XmlElement& e, std::string_view attribute) const
{
    std::optional<std::string> v = e.Attribute(attribute);
    if (!v)
    {
        return Error{Where(e) + ": missing attribute \"" + std::string(attribute) + "\""};
    }
    return std::move(*v);
}

std::optional<int32_t> XmlReader::ParseInt(std::string_view text)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back()))
    {
        text.remove_suffix(1);
    }
    // from_chars takes a leading '-' but no '+', so the plus is dropped here; without the check
    // below, "+-5" would then read as -5.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
        {
            return std::nullopt;
        }
    }
    int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // "12a" stops before the end and 2147483648 sets ec, so both give nothing.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return v;
}

Result<int32_t> XmlReader::Int(const XmlElement& e, std::string_view attribute) const
{
    std::string text;
    ENGINE_TRY_ASSIGN(text, String(e, attribute));
    std::optional<int32_t> v = ParseInt(text);
    if (!v)
    {
        return Error{Where(e) + ": attribute \"" + std::string(attribute) + "\" = \"" + text +
                     "\" is not a whole number in the int32 range"};
    }
    return *v;
}

Result<int32_t> XmlReader::IntText(const XmlElement& e) const
{
    // Text of nested elements is joined in: "1" followed by a child holding "2" reads as 12.
    std::string text = e.InnerText();
    std::optional<int32_t> v = ParseInt(text);
    if (!v)
    {
        return Error{Where(e) + ": text \"" + text + "\" is not a whole number in the int32 range"};
    }
    return *v;
}

Result<XmlElement> XmlReader::Child(const XmlElement& e, std::string_view name) const
{
    XmlElement c = e.ChildElement(name);
    if (!c.Valid())
    {
        return Error{Where(e) + ": missing child element <" + std::string(name) + ">"};
    }
    return c;
}

} // namespace engine
