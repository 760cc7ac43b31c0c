/*
 * Turns XML text into typed values, passing each failure up as a result with a readable message.
 * Load chains ReadText and Parse; an ElementReader then fetches an attribute as text and converts
 * it with a strict parser. Required readers fail on a missing attribute, while those with a
 * fallback use it only when the attribute is absent. Messages are merely collected until Log is
 * called.
 */
#include "game/framework/DataFileReader.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/XmlReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using engine::Error;
using engine::Result;

void DataFileMessages::Log() const
{
    for (const std::string& e : errors)
    {
        engine::Log::Error(e);
    }
    for (const std::string& w : warnings)
    {
        engine::Log::Warning(w);
    }
}

void DataFileMessages::Add(const DataFileMessages& other)
{
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
    warnings.insert(warnings.end(), other.warnings.begin(), other.warnings.end());
}

Result<engine::XmlDocument> DataFileReader::Parse(std::string_view text, const std::string& name)
{
    auto parsed = engine::XmlDocument::Parse(text, name);
    if (!parsed)
    {
        return Error{parsed.ErrorMessage()};
    }
    // Text can parse without error and still yield no root element, so this is checked separately,
    // before a caller walks the document.
    if (!parsed.Value().Root().Valid())
    {
        return Error{name + ": no root element after the XML declaration (the file must start with "
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?>)"};
    }
    return parsed.Take();
}

Result<std::string> DataFileReader::ReadText(const std::string& path)
{
    auto bytes = engine::AtomicFile::Read(path);
    if (!bytes)
    {
        return Error{path + ": cannot be read (" + bytes.ErrorMessage() + ")"};
    }
    // The bytes are copied unchanged: no line ending or encoding conversion happens here.
    return std::string(bytes.Value().begin(), bytes.Value().end());
}

Result<engine::XmlDocument> DataFileReader::Load(const std::string& path)
{
    auto text = ReadText(path);
    if (!text)
    {
        return Error{text.ErrorMessage()};
    }
    return Parse(text.Value(), path);
}

std::string DataFileReader::Where(const engine::XmlDocument& doc, const engine::XmlElement& e)
{
    return engine::XmlReader(doc).Where(e);
}

Error ElementReader::Fault(std::string_view name, std::string_view text, std::string_view problem) const
{
    return Error{m_where + ": attribute \"" + std::string(name) + "\" = \"" + std::string(text) + "\" " +
                 std::string(problem)};
}

Result<std::string> ElementReader::String(std::string_view name) const
{
    std::optional<std::string> v = m_element.Attribute(name);
    if (!v)
    {
        return Error{m_where + ": missing attribute \"" + std::string(name) + "\""};
    }
    return std::move(*v);
}

std::string ElementReader::String(std::string_view name, std::string fallback) const
{
    // An attribute that is present but empty counts as given, so it yields the empty text and not
    // the fallback.
    return m_element.Attribute(name).value_or(std::move(fallback));
}

std::optional<float> ElementReader::ParseFloat(std::string_view text)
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
    // std::from_chars accepts a leading minus but no plus, so the plus is dropped here: "+2" is
    // read as "2".
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    float v = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The whole text must be used up: "2x" stops at the x and is refused. "1e99" fails as out of
    // range for a float, and the finite check is needed because from_chars also accepts "inf" and
    // "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    {
        return std::nullopt;
    }
    return v;
}

std::optional<engine::Color> ElementReader::ParseColour(std::string_view text)
{
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#')
    {
        return std::nullopt;
    }
    // Alpha starts at 1, so the short form without an alpha pair gives an opaque colour.
    float c[4] = {0, 0, 0, 1};
    // Steps through the digit pairs after the '#': seven characters give i = 0, 2, 4 and nine add
    // i = 6. "#FF8000" becomes 1, 128/255 (about 0.502) and 0, with alpha left at 1.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
    {
        unsigned byte = 0;
        const char* first = text.data() + 1 + i;
        auto [end, ec] = std::from_chars(first, first + 2, byte, 16);
        // Both digits must be consumed; for "1G" the parser succeeds with 1 but stops early, which
        // only the end check catches.
        if (ec != std::errc() || end != first + 2)
        {
            return std::nullopt;
        }
        c[i / 2] = static_cast<float>(byte) / 255.0f;
    }
    return engine::Color(c[0], c[1], c[2], c[3]);
}

Result<float> ElementReader::Float(std::string_view name) const
{
    Result<std::string> text = String(name);
    if (!text)
    {
        return Error{text.ErrorMessage()};
    }
    if (std::optional<float> v = ParseFloat(text.Value()))
    {
        return *v;
    }
    return Fault(name, text.Value(), "is not a number");
}

Result<float> ElementReader::Float(std::string_view name, float fallback) const
{
    // Only absence selects the fallback. A present but malformed value goes through the required
    // reader and comes back as a fault, so a typing error in a data file is not hidden by the
    // default.
    return m_element.Attribute(name) ? Float(name) : Result<float>(fallback);
}

Result<int32_t> ElementReader::Int(std::string_view name) const
{
    Result<std::string> text = String(name);
    if (!text)
    {
        return Error{text.ErrorMessage()};
    }
    if (std::optional<int32_t> v = engine::XmlReader::ParseInt(text.Value()))
    {
        return *v;
    }
    return Fault(name, text.Value(), "is not a whole number");
}

Result<int32_t> ElementReader::Int(std::string_view name, int32_t fallback) const
{
    return m_element.Attribute(name) ? Int(name) : Result<int32_t>(fallback);
}

Result<bool> ElementReader::Bool(std::string_view name, bool fallback) const
{
    std::optional<std::string> text = m_element.Attribute(name);
    if (!text)
    {
        return fallback;
    }
    // The match is exact: "True", "1" or a padded "true " falls through to the fault.
    if (*text == "true")
    {
        return true;
    }
    if (*text == "false")
    {
        return false;
    }
    return Fault(name, *text, "is not true or false");
}

Result<engine::Color> ElementReader::Colour(std::string_view name) const
{
    Result<std::string> text = String(name);
    if (!text)
    {
        return Error{text.ErrorMessage()};
    }
    if (std::optional<engine::Color> c = ParseColour(text.Value()))
    {
        return *c;
    }
    return Fault(name, text.Value(), "is not a colour #RRGGBB or #RRGGBBAA");
}

std::vector<std::string> ElementReader::UnknownAttributes(const std::vector<std::string_view>& known) const
{
    std::vector<std::string> warnings;
    for (const std::string& name : m_element.AttributeNames())
    {
        // A linear search, so the list of known names needs no sorting.
        if (std::find(known.begin(), known.end(), name) == known.end())
        {
            warnings.push_back(m_where + ": unknown attribute \"" + name + "\" ignored");
        }
    }
    return warnings;
}

std::vector<std::string> ElementReader::UnknownAttributes(std::initializer_list<std::string_view> known) const
{
    return UnknownAttributes(std::vector<std::string_view>(known));
}
