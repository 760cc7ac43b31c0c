// Engine-owned services: installed into the engine, destroyed after every object in reverse order
// of installation, one slot per type that empties with its engine, and checked accessors that
// hand back a safe stand-in (and log once) when nothing is installed.
#include "CoreFixture.h"
#include "engine/core/Check.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RunStatic.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Service.h"

namespace coretest
{
namespace
{

/// A service that writes its birth and end into a journal.
class Recorder
{
public:
    Recorder(std::string id, Journal& journal) : m_id(std::move(id)), m_journal(&journal)
    {
        engine::ServiceSlot<Recorder>::Claim(this);
    }
    ~Recorder()
    {
        m_journal->push_back(m_id + ".destroyed");
        engine::ServiceSlot<Recorder>::Release(this);
    }
    const std::string& Id() const { return m_id; }

private:
    std::string m_id;
    Journal* m_journal;
};

/// A second service type, so two can be installed side by side.
struct Other
{
    Other(Journal& journal) : journal(&journal) {}
    ~Other() { journal->push_back("other.destroyed"); }
    Journal* journal;
};

/// Notes, when it is destroyed, whether the recorder service was still there.
class UsesService : public engine::Component
{
public:
    explicit UsesService(Journal& journal) : m_journal(&journal) {}
    void OnDestroy() override
    {
        Recorder* r = engine::ServiceSlot<Recorder>::Find();
        m_journal->push_back(std::string("object.destroyed with ") + (r ? r->Id() : "no service"));
    }

private:
    Journal* m_journal;
};

using Services = JournalTest;

TEST_F(Services, GoAfterEveryObjectInReverseOrderOfInstallation)
{
    m_engine->Install(std::make_unique<Recorder>("first", journal));
    m_engine->Install(std::make_unique<Other>(journal));
    engine::GameObject::Create("user")->AddComponent<UsesService>(journal);
    m_engine.reset();
    EXPECT_EQ(journal, (Journal{"object.destroyed with first", "other.destroyed", "first.destroyed"}));
    EXPECT_EQ(engine::ServiceSlot<Recorder>::Find(), nullptr);
}

TEST_F(Services, UninstallDestroysOneNowAndLeavesTheOthers)
{
    Other& other = m_engine->Install(std::make_unique<Other>(journal));
    m_engine->Install(std::make_unique<Recorder>("kept", journal));
    m_engine->Uninstall(&other);
    EXPECT_EQ(journal, (Journal{"other.destroyed"}));
    m_engine->Uninstall(&journal); // not a service of this engine: nothing happens
    EXPECT_EQ(journal.size(), 1u);
    m_engine.reset();
    EXPECT_EQ(journal, (Journal{"other.destroyed", "kept.destroyed"}));
}

TEST_F(Services, EachEngineInOneProcessStartsWithItsOwn)
{
    m_engine->Install(std::make_unique<Recorder>("one", journal));
    Restart();
    EXPECT_EQ(engine::ServiceSlot<Recorder>::Find(), nullptr);
    m_engine->Install(std::make_unique<Recorder>("two", journal));
    ASSERT_NE(engine::ServiceSlot<Recorder>::Find(), nullptr);
    EXPECT_EQ(engine::ServiceSlot<Recorder>::Find()->Id(), "two");
    EXPECT_EQ(&engine::RoutineScheduler::Current(), &m_engine->Routines());
}

TEST_F(Services, RunStaticValuesEndWithTheirEngine)
{
    static engine::RunStatic<std::shared_ptr<int>> held;
    auto value = std::make_shared<int>(7);
    *held = value;
    EXPECT_EQ(value.use_count(), 2);
    m_engine.reset();
    EXPECT_EQ(value.use_count(), 1); // the engine's end let go of it, not the next engine's first use
    Boot();
    EXPECT_EQ(*held, nullptr);
}

#ifdef NDEBUG
TEST_F(Services, ASecondInstanceOfOneKindIsRefusedAndTheFirstKept)
{
    engine::LogCapture log;
    m_engine->Install(std::make_unique<Recorder>("first", journal));
    m_engine->Install(std::make_unique<Recorder>("second", journal));
    EXPECT_EQ(engine::ServiceSlot<Recorder>::Find()->Id(), "first");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "only one instance of a service at a time"));
}

TEST(CheckedAccessors, WithoutAnEngineLogOnceAndReturnAnInertStandIn)
{
    engine::LogCapture log;
    ASSERT_FALSE(engine::Engine::Exists());
    engine::Engine& inert = engine::Engine::Current();
    EXPECT_EQ(&inert, &engine::Engine::Inert());
    EXPECT_EQ(&engine::Engine::Current(), &inert);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no engine is running"), 1);
    // The stand-in's parts answer without crashing; nothing ever steps them.
    EXPECT_EQ(engine::RoutineScheduler::Current().RunningCount(), 0u);
    EXPECT_FALSE(engine::SceneManager::HasScene("nothing"));
    EXPECT_FALSE(engine::Engine::Exists());
}
#else
TEST(CheckedAccessors, WithoutAnEngineStopADebugBuild)
{
    EXPECT_DEATH(engine::Engine::Current(), "no engine is running");
}
#endif

int CheckedHalf(int divisor)
{
    if (!ENGINE_CHECK(divisor != 0, "halving by zero"))
    {
        return 0;
    }
    return 100 / divisor;
}

TEST(EngineCheck, PassesTheValueThroughWhenTheConditionHolds) { EXPECT_EQ(CheckedHalf(4), 25); }

#ifdef NDEBUG
TEST(EngineCheck, AFailureTakesTheSafePathAndLogsOncePerPlace)
{
    engine::LogCapture log;
    EXPECT_EQ(CheckedHalf(0), 0);
    EXPECT_EQ(CheckedHalf(0), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "halving by zero"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "divisor != 0"));
}
#endif

} // namespace
} // namespace coretest
