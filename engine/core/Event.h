// Class-wide events: an Event<Args...> is a list of handlers kept on the raising class.
// Raise() calls the handlers synchronously, in subscription order. Subscribing during a dispatch
// is safe (the new handler is first called by the next Raise); unsubscribing during a dispatch is
// safe (a removed handler is not called again, even later in the same dispatch).
// A static (class-wide) event forgets the handlers of an earlier engine run when a new one starts.
#pragma once

#include "engine/core/RunStatic.h"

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
        m_entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), true}));
        ++m_liveCount;
        return id;
    }

    /// Removes the handler with this id, if it is still subscribed. Returns whether it was.
    bool Unsubscribe(SubscriptionId id)
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
        {
            Entry& e = *m_entries[i];
            if (e.id == id && e.alive)
            {
                Remove(i);
                return true;
            }
        }
        return false;
    }

    /// Removes every handler.
    void Clear()
    {
        for (std::size_t i = m_entries.size(); i-- > 0;)
        {
            if (m_entries[i]->alive)
            {
                Remove(i);
            }
        }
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
        if (--m_dispatchDepth == 0 && m_needsCompaction)
        {
            std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
            m_needsCompaction = false;
        }
    }

private:
    struct Entry
    {
        SubscriptionId id;
        Handler handler;
        bool alive;
    };

    void CheckRun()
    {
        if (m_run != CurrentRun() && m_dispatchDepth == 0)
        {
            m_entries.clear(); // handlers of an earlier engine run
            m_liveCount = 0;
            m_needsCompaction = false;
            m_run = CurrentRun();
        }
    }

    void Remove(std::size_t i)
    {
        --m_liveCount;
        if (m_dispatchDepth > 0)
        {
            m_entries[i]->alive = false; // the handler may be running: erase after the dispatch
            m_needsCompaction = true;
        }
        else
        {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::size_t m_liveCount = 0;
    std::uint64_t m_run = CurrentRun();
    SubscriptionId m_lastId = 0;
    int m_dispatchDepth = 0;
    bool m_needsCompaction = false;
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
