/*
 * Keeps preferences in one in-memory map and mirrors it to a text file. Open replaces the whole
 * store and parses the file line by line. The setters and deleters change only the map and mark it
 * dirty, and Flush rewrites the complete file when that mark is set. A line holds a type letter,
 * an escaped key and a value, separated by spaces. Open has to come before any change that should
 * last, because it discards what the map held.
 */
#include "engine/core/PlayerPrefs.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/io/PrintableText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <variant>

namespace engine
{
namespace
{
// The whole state of the preferences. An empty file name means that no folder is open, and Flush
// then writes nothing.
struct Store
{
    std::string file;
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, std::variant<int, float>, std::less<>> values;
    bool dirty = false;
};
Store g_store;

// Turns spaces, control characters, '%' and bytes from 0x7F up into '%' and two hex digits, so a
// key stays one word on one line. "my key" becomes "my%20key", and "50%" becomes "50%25".
std::string Escape(std::string_view key)
{
    std::string out;
    // The unsigned type matters: as a signed char, a byte such as 0xC3 would be negative and take
    // the wrong form in the hex output.
    for (unsigned char c : key)
    {
        if (c <= ' ' || c == '%' || c >= 0x7f)
        {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses Escape. On a false return, out may hold the part decoded so far, so the caller must not
// use it.
bool Unescape(std::string_view in, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        if (in[i] == '%')
        {
            // Both digits must exist: in "a%4" the '%' is at index 1 and 1 + 2 reaches the size of
            // 3, so the key is rejected.
            if (i + 2 >= in.size())
            {
                return false;
            }
            char hex[3] = {in[i + 1], in[i + 2], 0};
            char* end = nullptr;
            long v = std::strtol(hex, &end, 16);
            if (end != hex + 2)
            {
                return false;
            }
            out += static_cast<char>(v);
            // Skips the two digits; the loop's own increment steps over the '%'.
            i += 2;
        }
        else
        {
            out += in[i];
        }
    }
    return true;
}
} // namespace

void PlayerPrefs::Open(const std::string& folder)
{
    g_store = Store{};
    g_store.file = folder + "/prefs.txt";
    if (!FileSystem::Exists(g_store.file))
    {
        return;
    }
    std::string error;
    auto bytes = FileSystem::ReadAll(g_store.file, &error);
    if (!bytes)
    {
        Log::Warning("Preferences not read: " + error);
        return;
    }
    // Every line the writer makes ends in a line feed: a last line without one was cut off (a
    // full disk, a copy that stopped), and its value may be cut too, so it is not taken.
    const bool lastLineCut = !bytes->empty() && bytes->back() != '\n';
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line))
    {
        ++lineNo;
        if (line.empty())
        {
            continue;
        }
        // getline sets eof only when it runs out of input before finding a line feed, which
        // singles out the cut line from the complete ones before it.
        if (lastLineCut && in.eof())
        {
            Log::Warning(g_store.file + ":" + std::to_string(lineNo) + ": the last line is cut off (no line end): \"" +
                         Printable(line) + "\" skipped");
            break;
        }
        std::istringstream fields(line);
        std::string type, key, value, extra;
        std::string name;
        fields >> type >> key >> value;
        // Exactly three fields are accepted. The attempt to read a fourth must fail, and the key
        // must decode.
        bool ok = !type.empty() && !key.empty() && !value.empty() && !(fields >> extra) && Unescape(key, name);
        if (ok && type == "i")
        {
            char* end = nullptr;
            // strtol reports overflow only through errno and does not clear it on success, so an
            // old error would otherwise reject a good value.
            errno = 0;
            long v = std::strtol(value.c_str(), &end, 10);
            ok = *end == '\0' && errno == 0 && v >= INT_MIN && v <= INT_MAX; // never wrap into another value
            if (ok)
            {
                g_store.values[name] = static_cast<int>(v);
            }
        }
        else if (ok && type == "f")
        {
            char* end = nullptr;
            float v = std::strtof(value.c_str(), &end);
            ok = *end == '\0';
            if (ok)
            {
                g_store.values[name] = v;
            }
        }
        else
        {
            ok = false;
        }
        if (!ok)
        {
            Log::Warning(g_store.file + ":" + std::to_string(lineNo) + ": unreadable preference line skipped: \"" +
                         Printable(line) + "\"");
        }
    }
}

void PlayerPrefs::Flush()
{
    if (!g_store.dirty || g_store.file.empty())
    {
        // With no folder open, the dirty mark stays set and the changes remain in memory.
        return;
    }
    std::string text;
    for (const auto& [key, value] : g_store.values)
    {
        char buf[64];
        if (std::holds_alternative<int>(value))
        {
            std::snprintf(buf, sizeof buf, "%d", std::get<int>(value));
            text += "i " + Escape(key) + " " + buf + "\n";
        }
        else
        {
            // Nine significant digits are enough for a float to read back as the same value; 0.1f
            // is written as 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(std::get<float>(value)));
            text += "f " + Escape(key) + " " + buf + "\n";
        }
    }
    std::string error;
    if (FileSystem::WriteAtomic(g_store.file, text.data(), text.size(), &error))
    {
        g_store.dirty = false;
    }
    else
    {
        Log::Error("Preferences not saved: " + error);
        g_store.dirty = false; // one error per change, not one per frame; the next change retries
    }
}

void PlayerPrefs::Close() { g_store = Store{}; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    auto it = g_store.values.find(key);
    // A key stored as a float counts as absent here: nothing is converted, and the caller gets the
    // default. GetFloat treats integers the same way.
    return it != g_store.values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                                 : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value)
{
    // Assigning to the variant also replaces the type, so a key that held a float becomes an
    // integer.
    g_store.values[std::string(key)] = value;
    g_store.dirty = true;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    auto it = g_store.values.find(key);
    return it != g_store.values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                                   : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    g_store.values[std::string(key)] = value;
    g_store.dirty = true;
}

bool PlayerPrefs::HasKey(std::string_view key) { return g_store.values.find(key) != g_store.values.end(); }

void PlayerPrefs::DeleteKey(std::string_view key)
{
    auto it = g_store.values.find(key);
    // Deleting an unknown key leaves the store unmarked and causes no write.
    if (it != g_store.values.end())
    {
        g_store.values.erase(it);
        g_store.dirty = true;
    }
}

void PlayerPrefs::DeleteAll()
{
    g_store.values.clear();
    g_store.dirty = true;
}

void PlayerPrefs::Save() { Flush(); }

} // namespace engine
