// Class-wide events: an Event<Args...> is a list of handlers kept on the raising class.
// Raise() calls the handlers synchronously, in subscription order. Subscribing during a dispatch
// is safe (the new handler is first called by the next Raise); unsubscribing during a dispatch is
// safe (a removed handler is not called again, even later in the same dispatch).
// A static (class-wide) event forgets the handlers of an earlier engine run when a new one starts.
#pragma once

#include "engine/core/RunStatic.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

/// Identifies one subscription of one event; 0 means none.
using SubscriptionId = std::uint64_t;

template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler at the end of the list; returns the id that Unsubscribe takes.
    SubscriptionId Subscribe(Handler handler)
    {
        CheckRun();
        SubscriptionId id = ++m_lastId;
        m_entries.push_back(std::make_unique<Entry>(Entry{std::move(handler), true}));
        m_ids.push_back(id);
        ++m_liveCount;
        return id;
    }

    /// Removes the handler with this id, if it is still subscribed. Returns whether it was. Ids
    /// grow with each subscription, so the handler is found by halving the list, not by a walk
    /// (a crowd of thousands unsubscribing one by one stays linear).
    bool Unsubscribe(SubscriptionId id)
    {
        const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
        if (it == m_ids.end() || *it != id)
        {
            return false;
        }
        const auto i = static_cast<std::size_t>(it - m_ids.begin());
        if (!m_entries[i]->alive)
        {
            return false;
        }
        Remove(i);
        return true;
    }

    /// Removes every handler.
    void Clear()
    {
        for (const std::unique_ptr<Entry>& e : m_entries)
        {
            if (e->alive)
            {
                Release(*e);
            }
        }
        m_liveCount = 0;
        CompactIfMostlyRemoved();
    }

    /// True when at least one handler is subscribed.
    bool HasListeners()
    {
        CheckRun();
        return m_liveCount > 0;
    }
    /// Number of subscribed handlers.
    std::size_t ListenerCount()
    {
        CheckRun();
        return m_liveCount;
    }

    /// Calls every handler subscribed before this call, in subscription order.
    void Raise(Args... args)
    {
        CheckRun();
        const std::size_t count = m_entries.size(); // handlers added during dispatch wait for the next one
        ++m_dispatchDepth;
        for (std::size_t i = 0; i < count; ++i)
        {
            Entry* e = m_entries[i].get(); // entries never move or die during a dispatch
            if (e->alive)
            {
                e->handler(args...);
            }
        }
        if (--m_dispatchDepth == 0 && m_releasePending)
        {
            // Handlers removed while they might have been running are let go now.
            for (const std::unique_ptr<Entry>& e : m_entries)
            {
                if (!e->alive)
                {
                    e->handler = nullptr;
                }
            }
            m_releasePending = false;
        }
        CompactIfMostlyRemoved();
    }

private:
    struct Entry
    {
        Handler handler;
        bool alive;
    };

    void CheckRun()
    {
        if (m_run != CurrentRun() && m_dispatchDepth == 0)
        {
            m_entries.clear(); // handlers of an earlier engine run
            m_ids.clear();
            m_liveCount = 0;
            m_releasePending = false;
            m_run = CurrentRun();
        }
    }

    /// Removes entry `i`; the entry itself is erased later, with others.
    void Remove(std::size_t i)
    {
        --m_liveCount;
        Release(*m_entries[i]);
        CompactIfMostlyRemoved();
    }

    /// Marks `e` removed and lets its handler go (after the dispatch, if one runs: the handler may
    /// be running).
    void Release(Entry& e)
    {
        e.alive = false;
        if (m_dispatchDepth > 0)
        {
            m_releasePending = true;
        }
        else
        {
            e.handler = nullptr;
        }
    }

    /// Erases removed handlers once they are more than the live ones and no dispatch runs (a
    /// dispatch holds on to the entries), so removing is constant work on average.
    void CompactIfMostlyRemoved()
    {
        if (m_dispatchDepth == 0 && m_entries.size() - m_liveCount > m_liveCount)
        {
            Compact();
        }
    }

    void Compact()
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
        {
            if (m_entries[i]->alive)
            {
                m_entries[kept] = std::move(m_entries[i]);
                m_ids[kept] = m_ids[i];
                ++kept;
            }
        }
        m_entries.resize(kept);
        m_ids.resize(kept);
    }

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<SubscriptionId> m_ids; ///< each entry's id, at the same index (ascending)
    std::size_t m_liveCount = 0;
    std::uint64_t m_run = CurrentRun();
    SubscriptionId m_lastId = 0;
    int m_dispatchDepth = 0;
    bool m_releasePending = false; ///< a handler was removed during the dispatch running
};

/// Keeps one subscription alive: unsubscribes when destroyed or reset. Move-only.
class Connection
{
public:
    Connection() = default;
    template <class... Args>
    Connection(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : m_id(event.Subscribe(std::move(handler))),
          m_unsubscribe([&event](SubscriptionId id) { event.Unsubscribe(id); })
    {
    }
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_id = std::exchange(other.m_id, 0);
            m_unsubscribe = std::move(other.m_unsubscribe);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    /// Unsubscribes now (no effect if already done).
    void Reset()
    {
        if (m_id != 0 && m_unsubscribe)
        {
            m_unsubscribe(m_id);
        }
        m_id = 0;
    }
    /// True while subscribed.
    bool IsConnected() const { return m_id != 0; }

private:
    SubscriptionId m_id = 0;
    std::function<void(SubscriptionId)> m_unsubscribe;
};

} // namespace engine
