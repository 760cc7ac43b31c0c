// Shared pieces of the core tests: the engine fixture with a journal, and probe components that
// write every lifecycle call into a journal, so a test can read back what happened in which order.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace coretest
{

/// Lines written by probes and hooks, in the order things happened.
using Journal = std::vector<std::string>;

/// Records every lifecycle call as "<id>.<Call>".
class Probe : public engine::Component
{
public:
    Probe(std::string id, Journal& journal) : m_id(std::move(id)), m_journal(&journal) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        ++updates;
        Note("Update");
        if (onUpdate)
        {
            onUpdate();
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { m_journal->push_back(m_id + "." + what); }

    int updates = 0;
    std::function<void()> onUpdate;

private:
    std::string m_id;
    Journal* m_journal;
};

/// A probe that overrides neither Update nor LateUpdate.
class QuietProbe : public engine::Component
{
public:
    QuietProbe(std::string id, Journal& journal) : m_id(std::move(id)), m_journal(&journal) {}
    void Awake() override { m_journal->push_back(m_id + ".Awake"); }
    void Start() override { m_journal->push_back(m_id + ".Start"); }
    void OnDestroy() override { m_journal->push_back(m_id + ".OnDestroy"); }

private:
    std::string m_id;
    Journal* m_journal;
};

/// A component with nothing of its own, to host routines.
class Host : public engine::Component
{
};

/// The engine fixture with a journal for probes to write into.
class JournalTest : public testing_support::EngineTest
{
protected:
    /// Entries of `journal` that start with `prefix`.
    static Journal Only(const Journal& journal, const std::string& prefix)
    {
        Journal out;
        for (const auto& line : journal)
        {
            if (line.rfind(prefix, 0) == 0)
            {
                out.push_back(line);
            }
        }
        return out;
    }

    /// What probes wrote; it outlives the engine, whose shutdown still reaches the probes.
    Journal journal;
};

} // namespace coretest
