// A string-keyed map that keeps its entries in insertion order, the enumeration order the save
// file stores. Used by every map member of the save records. Plain data: no events, no file access.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Ordered string-keyed map; a key appears at most once.
template <class T> class StringMap
{
public:
    using Entry = std::pair<std::string, T>;

    /// The value for `key`, or null when absent.
    T* Find(std::string_view key)
    {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == m_entries.end() ? nullptr : &it->second;
    }
    /// The value for `key`, or null when absent.
    const T* Find(std::string_view key) const { return const_cast<StringMap*>(this)->Find(key); }
    /// True when `key` is present.
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// Replaces the value of `key`, or appends a new entry at the end.
    void Set(std::string_view key, T value)
    {
        if (T* v = Find(key))
        {
            *v = std::move(value);
            return;
        }
        m_entries.emplace_back(std::string(key), std::move(value));
    }
    /// Appends an entry for `key`, which the caller knows is absent (a reader that has already
    /// dropped repeated keys).
    void Append(std::string_view key, T value) { m_entries.emplace_back(std::string(key), std::move(value)); }
    /// Removes `key`; returns whether it was present.
    bool Erase(std::string_view key)
    {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == m_entries.end())
        {
            return false;
        }
        m_entries.erase(it);
        return true;
    }
    /// Removes every entry.
    void Clear() { m_entries.clear(); }
    /// Makes room for `count` entries in all.
    void Reserve(size_t count) { m_entries.reserve(count); }
    /// Number of entries.
    size_t Size() const { return m_entries.size(); }
    /// True when there are no entries.
    bool Empty() const { return m_entries.empty(); }
    /// The entries in order.
    const std::vector<Entry>& Entries() const { return m_entries; }
    /// Iteration in insertion order.
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};
