// A tiny JSON parser for tests: enough to compare two documents as values (object member order
// ignored, numbers compared by their text). Tests only; no error recovery.
#pragma once

#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tinyjson
{

// Turns JSON text into a tree of Values that can be compared with ==. The free Parse runs a Parser
// over the text; its recursive descent goes through Any, which picks a branch by the next
// character and calls itself for nested items. The helpers share one cursor, m_i, which moves only
// forward and never passes the end of the text. A false from any helper ends the whole parse, and
// the half-built tree is dropped. The type is declared ahead because arrays and objects hold
// Values themselves.
struct Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value>;

/// null, bool, number (its text), string (escapes decoded to code units), array or object.
struct Value
{
    enum class Kind
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object,
    } kind = Kind::Null;
    bool b = false;
    std::string text;
    Array array;
    Object object;

    // Compares every field whatever the kind, which works because the fields a kind does not use
    // keep their defaults. The kind keeps null apart from false and the number 1 apart from the
    // string "1". Arrays and objects recurse through their elements' own ==.
    bool operator==(const Value& o) const
    {
        return kind == o.kind && b == o.b && text == o.text && array == o.array && object == o.object;
    }
};

class Parser
{
public:
    // Keeps a reference, not a copy, so the string must outlive the parser.
    explicit Parser(const std::string& s) : m_s(s) {}

    /// The document's value, or nothing when it is not valid JSON.
    std::optional<Value> Parse()
    {
        Value v;
        if (!Any(v))
        {
            return std::nullopt;
        }
        Ws();
        // Text left after the value makes the document invalid: "1 2" stops with m_i at 2 while
        // the size is 3.
        if (m_i != m_s.size())
        {
            return std::nullopt;
        }
        return v;
    }

private:
    void Ws()
    {
        while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\n' || m_s[m_i] == '\r' || m_s[m_i] == '\t'))
        {
            ++m_i;
        }
    }
    bool Lit(const char* word)
    {
        std::string w(word);
        // compare clips the range at the end of the text, so a cut-off "nul" is simply unequal and
        // nothing is read past the end.
        if (m_s.compare(m_i, w.size(), w) != 0)
        {
            return false;
        }
        m_i += w.size();
        return true;
    }
    // Expects the cursor on the opening quote and leaves it just past the closing one. It appends
    // to out, so callers pass an empty string.
    bool Str(std::string& out)
    {
        if (m_i >= m_s.size() || m_s[m_i] != '"')
        {
            return false;
        }
        ++m_i;
        while (m_i < m_s.size() && m_s[m_i] != '"')
        {
            char c = m_s[m_i++];
            if (c != '\\')
            {
                out += c;
                continue;
            }
            if (m_i >= m_s.size())
            {
                return false;
            }
            char e = m_s[m_i++];
            switch (e)
            {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u':
                if (m_i + 4 > m_s.size())
                {
                    return false;
                }
                out += "\\u" + m_s.substr(m_i, 4); // keep code units as written, lower-cased
                for (size_t k = out.size() - 4; k < out.size(); ++k)
                {
                    out[k] = char(std::tolower(static_cast<unsigned char>(out[k])));
                }
                m_i += 4;
                break;
            default: out += e;
            }
        }
        if (m_i >= m_s.size())
        {
            return false;
        }
        ++m_i;
        return true;
    }
    bool Any(Value& v)
    {
        Ws();
        if (m_i >= m_s.size())
        {
            return false;
        }
        char c = m_s[m_i];
        if (c == 'n')
        {
            // The kind is not set here: v arrives fresh, and its default is already Null.
            return Lit("null");
        }
        if (c == 't' || c == 'f')
        {
            v.kind = Value::Kind::Bool;
            v.b = c == 't';
            return Lit(c == 't' ? "true" : "false");
        }
        if (c == '"')
        {
            v.kind = Value::Kind::String;
            return Str(v.text);
        }
        if (c == '[')
        {
            v.kind = Value::Kind::Array;
            ++m_i;
            Ws();
            // The empty array is handled before the loop, since the loop demands an item on each
            // pass. That is also why "[1,]" fails: after the comma, Any meets ']' and finds no
            // value.
            if (m_i < m_s.size() && m_s[m_i] == ']')
            {
                ++m_i;
                return true;
            }
            for (;;)
            {
                Value item;
                if (!Any(item))
                {
                    return false;
                }
                v.array.push_back(std::move(item));
                Ws();
                if (m_i < m_s.size() && m_s[m_i] == ',')
                {
                    ++m_i;
                    continue;
                }
                if (m_i < m_s.size() && m_s[m_i] == ']')
                {
                    ++m_i;
                    return true;
                }
                return false;
            }
        }
        if (c == '{')
        {
            v.kind = Value::Kind::Object;
            ++m_i;
            Ws();
            if (m_i < m_s.size() && m_s[m_i] == '}')
            {
                ++m_i;
                return true;
            }
            for (;;)
            {
                Ws();
                std::string key;
                // A key must be a quoted string, so a '}' straight after a comma fails here.
                if (!Str(key))
                {
                    return false;
                }
                Ws();
                if (m_i >= m_s.size() || m_s[m_i] != ':')
                {
                    return false;
                }
                ++m_i;
                Value item;
                if (!Any(item))
                {
                    return false;
                }
                // A repeated key overwrites the earlier value. The map sorts its keys, which is
                // why member order does not affect equality.
                v.object[key] = std::move(item);
                Ws();
                if (m_i < m_s.size() && m_s[m_i] == ',')
                {
                    ++m_i;
                    continue;
                }
                if (m_i < m_s.size() && m_s[m_i] == '}')
                {
                    ++m_i;
                    return true;
                }
                return false;
            }
        }
        size_t start = m_i;
        while (m_i < m_s.size() && (std::isdigit(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == '-' ||
                                    m_s[m_i] == '+' || m_s[m_i] == '.' || m_s[m_i] == 'e' || m_s[m_i] == 'E'))
        {
            ++m_i;
        }
        // Nothing was consumed, so the character starts no kind of value; this is where stray
        // punctuation and unknown words are refused.
        if (start == m_i)
        {
            return false;
        }
        v.kind = Value::Kind::Number;
        // The spelling is kept unconverted, so 1 and 1.0 are different values.
        v.text = m_s.substr(start, m_i - start);
        return true;
    }

    const std::string& m_s;
    size_t m_i = 0;
};

/// Parses `text`; nothing when it is not valid JSON.
inline std::optional<Value> Parse(const std::string& text) { return Parser(text).Parse(); }

} // namespace tinyjson
