// Reads the game's own XML data files (tuning under assets/tuning, levels under assets/levels):
// loads and parses a file under its path, and reads an element's attributes as numbers, flags,
// colours and enumeration names. Every fault is one message naming the file, the element and the
// attribute; unknown attributes are listed for a warning. It logs only when asked and never throws.
#pragma once

#include "engine/core/Math.h"
#include "engine/io/Result.h"
#include "engine/io/XmlDocument.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What reading a data file had to say: faults that made the reader fall back, and warnings.
struct DataFileMessages
{
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    /// Logs every error as an error and every warning as a warning (the caller decides when).
    void Log() const;
    /// Appends the other messages.
    void Add(const DataFileMessages& other);
};

/// Loading one data file.
class DataFileReader
{
public:
    /// The parsed file; fails when it cannot be read, is not well-formed or has no root element
    /// after its XML declaration. Messages start with `path`.
    static engine::Result<engine::XmlDocument> Load(const std::string& path);
    /// The file's text; fails (naming the path) when it cannot be read.
    static engine::Result<std::string> ReadText(const std::string& path);
    /// Parses `text` as the file `name` (the same checks as Load).
    static engine::Result<engine::XmlDocument> Parse(std::string_view text, const std::string& name);
    /// "FILE: <Name> (entry N)": how messages name an element of the root.
    static std::string Where(const engine::XmlDocument& doc, const engine::XmlElement& e);
};

/// Reads the attributes of one element; every message starts with the element's `where` text.
class ElementReader
{
public:
    ElementReader(std::string where, engine::XmlElement element) : m_where(std::move(where)), m_element(element) {}

    /// How messages name the element.
    const std::string& Where() const { return m_where; }
    const engine::XmlElement& Element() const { return m_element; }

    /// A required attribute's text.
    engine::Result<std::string> String(std::string_view name) const;
    /// An optional attribute's text.
    std::string String(std::string_view name, std::string fallback) const;
    /// A required finite decimal number ("2", "-0.5", "1e3").
    engine::Result<float> Float(std::string_view name) const;
    /// An optional finite decimal number.
    engine::Result<float> Float(std::string_view name, float fallback) const;
    /// A required whole number in the int32 range.
    engine::Result<int32_t> Int(std::string_view name) const;
    /// An optional whole number in the int32 range.
    engine::Result<int32_t> Int(std::string_view name, int32_t fallback) const;
    /// An optional flag: "true" or "false".
    engine::Result<bool> Bool(std::string_view name, bool fallback) const;
    /// A required colour "#RRGGBB" or "#RRGGBBAA" (hexadecimal).
    engine::Result<engine::Color> Colour(std::string_view name) const;
    /// A required enumeration value by its name (case-sensitive).
    template <class E>
    engine::Result<E> Enum(std::string_view name, std::initializer_list<std::pair<std::string_view, E>> names) const
    {
        engine::Result<std::string> text = String(name);
        if (!text)
        {
            return engine::Error{text.ErrorMessage()};
        }
        return ByName(name, text.Value(), names);
    }
    /// An optional enumeration value by its name.
    template <class E>
    engine::Result<E> Enum(std::string_view name, E fallback,
                           std::initializer_list<std::pair<std::string_view, E>> names) const
    {
        std::optional<std::string> text = m_element.Attribute(name);
        if (!text)
        {
            return fallback;
        }
        return ByName(name, *text, names);
    }
    /// One warning text per attribute not in `known`, in document order.
    std::vector<std::string> UnknownAttributes(std::initializer_list<std::string_view> known) const;
    /// The same, for a list of known names built at run time.
    std::vector<std::string> UnknownAttributes(const std::vector<std::string_view>& known) const;

    /// "WHERE: attribute "NAME" = "TEXT" " followed by `problem`.
    engine::Error Fault(std::string_view name, std::string_view text, std::string_view problem) const;
    /// Parses a finite decimal number; nothing on anything else.
    static std::optional<float> ParseFloat(std::string_view text);
    /// Parses "#RRGGBB" or "#RRGGBBAA"; nothing on anything else.
    static std::optional<engine::Color> ParseColour(std::string_view text);

private:
    template <class E>
    engine::Result<E> ByName(std::string_view name, const std::string& text,
                             std::initializer_list<std::pair<std::string_view, E>> names) const
    {
        std::string known;
        for (const auto& [n, value] : names)
        {
            if (n == text)
            {
                return value;
            }
            known += known.empty() ? "" : ", ";
            known += n;
        }
        return Fault(name, text, "is not one of " + known);
    }

    std::string m_where;
    engine::XmlElement m_element;
};
