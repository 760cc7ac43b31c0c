/*
 * Tests the parameters of an Animator: access by name, hash and id, triggers, warnings for bad
 * access, and the stamp that marks each write. Every test starts from a new engine and an animator
 * with the same four parameters, and the expected values build on those defaults. LogCapture is
 * used where the number of warnings is part of the behaviour.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace engine::test
{

// Supplies Walk (Bool, no default given), IdleBlend (0.5), Combo (3) and Jump (Trigger). Tests
// rely on these values and on the count of four, so a change here reaches into their expectations.
class AnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart; with a shared name, one
        // could remove the folder another is still using.
        m_dir = std::filesystem::temp_directory_path() / ("swarmline-anim-" + std::to_string(::getpid()));
        EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<Engine>(settings);
        m_anim = GameObject::Create("Stickman")->AddComponent<Animator>();
        m_anim->AddParameter("Walk", AnimatorParameterType::Bool);
        m_anim->AddParameter("IdleBlend", AnimatorParameterType::Float, 0.5f);
        m_anim->AddParameter("Combo", AnimatorParameterType::Int, 3);
        m_anim->AddParameter("Jump", AnimatorParameterType::Trigger);
    }
    void TearDown() override
    {
        // The engine goes first, so that it is no longer running when its data folder is deleted.
        m_engine.reset();
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
    std::unique_ptr<Engine> m_engine;
    // Belongs to the GameObject made in SetUp and is never deleted here.
    Animator* m_anim = nullptr;
};

TEST_F(AnimatorTest, ParametersByNameAndByHashAreTheSame)
{
    EXPECT_EQ(Animator::StringToHash("Walk"), Animator::StringToHash("Walk"));
    // Hashes distinguish case, so a misspelt capital names another parameter.
    EXPECT_NE(Animator::StringToHash("Walk"), Animator::StringToHash("walk"));
    const int walk = Animator::StringToHash("Walk");
    EXPECT_FALSE(m_anim->GetBool(walk));
    m_anim->SetBool("Walk", true);
    EXPECT_TRUE(m_anim->GetBool(walk));
    EXPECT_FLOAT_EQ(m_anim->GetFloat("IdleBlend"), 0.5f);
    m_anim->SetFloat(Animator::StringToHash("IdleBlend"), 2.0f);
    EXPECT_FLOAT_EQ(m_anim->GetFloat("IdleBlend"), 2.0f);
    EXPECT_EQ(m_anim->GetInteger("Combo"), 3);
    // 16777217 is 2^24 + 1, the first whole number a float can't hold. If integers were stored as
    // floats, 16777216 would come back.
    m_anim->SetInteger("Combo", 16777217);
    EXPECT_EQ(m_anim->GetInteger("Combo"), 16777217);
    m_anim->SetSpeed(0.5f);
    EXPECT_FLOAT_EQ(m_anim->GetSpeed(), 0.5f);
}

TEST_F(AnimatorTest, TriggersStaySetUntilResetOrConsumed)
{
    EXPECT_FALSE(m_anim->IsTriggerSet("Jump"));
    m_anim->SetTrigger("Jump");
    EXPECT_TRUE(m_anim->IsTriggerSet("Jump"));
    m_anim->ResetTrigger("Jump");
    EXPECT_FALSE(m_anim->IsTriggerSet("Jump"));
    m_anim->SetTrigger("Jump");
    // Consuming reports whether the trigger was set and clears it in the same call, hence true and
    // then false.
    EXPECT_TRUE(m_anim->ConsumeTrigger(Animator::StringToHash("Jump")));
    EXPECT_FALSE(m_anim->ConsumeTrigger(Animator::StringToHash("Jump")));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreReportedOnceAndChangeNothing)
{
    LogCapture log;
    for (int i = 0; i < 3; ++i)
    {
        m_anim->SetBool("Missing", true);
        // Walk exists but is a Bool, so this is the mistyped case beside the missing name above.
        m_anim->SetTrigger("Walk");
    }
    EXPECT_FALSE(m_anim->GetBool("Missing"));
    EXPECT_FALSE(m_anim->GetBool("Walk"));
    // Six bad writes give two warnings, one for each faulty name. The read of "Missing" just
    // before adds no third.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Adding an existing name with another type is refused, while the same type is accepted
    // without a second entry, so the count stays at four.
    EXPECT_FALSE(m_anim->AddParameter("Walk", AnimatorParameterType::Float));
    EXPECT_TRUE(m_anim->AddParameter("Walk", AnimatorParameterType::Bool));
    EXPECT_EQ(m_anim->ParameterCount(), 4);
}

// A reader that finds the stamp it saw knows nothing was written since: every write takes a stamp
// no write of any animator had, and reads or refused writes leave it.
TEST_F(AnimatorTest, EveryWriteTakesANewChangeStampAndNothingElseDoes)
{
    auto* other = GameObject::Create("Other")->AddComponent<Animator>();
    EXPECT_EQ(other->ChangeStamp(), 0u) << "never written";
    const int jump = Animator::StringToHash("Jump");
    // Holds the starting stamp at index 0 and then one pair per write, with this animator's stamp
    // at the odd index and the other's at the even one.
    std::vector<std::uint64_t> seen{m_anim->ChangeStamp()};
    // The list mixes both animators on purpose. If each kept its own counter, the other's first
    // stamp would be lower than the ones already taken here.
    const std::vector<std::function<void()>> writes{
        [&] { m_anim->SetBool("Walk", true); },  [&] { m_anim->SetFloat("IdleBlend", 1.0f); },
        [&] { m_anim->SetInteger("Combo", 4); }, [&] { m_anim->SetTrigger("Jump"); },
        [&] { m_anim->ConsumeTrigger(jump); },   [&] { other->AddParameter("Walk", AnimatorParameterType::Bool); },
        [&] { m_anim->SetTrigger("Jump"); },     [&] { m_anim->ResetTrigger("Jump"); },
        [&] { m_anim->SetBool("Walk", true); }, // the same value again is still a write
    };
    for (const auto& write : writes)
    {
        write();
        seen.push_back(m_anim->ChangeStamp());
        seen.push_back(other->ChangeStamp());
    }
    // Each write moved one animator's stamp past every stamp before it.
    std::vector<std::uint64_t> news;
    // Starts at 1 to step over the initial stamp and takes the larger of each pair, which is the
    // newest stamp if numbering is shared. A write that took no higher stamp would repeat the
    // previous maximum.
    for (std::size_t i = 1; i < seen.size(); i += 2)
    {
        news.push_back(std::max(seen[i], seen[i + 1]));
    }
    // is_sorted alone accepts equal neighbours; together with adjacent_find the sequence has to
    // rise strictly.
    EXPECT_TRUE(std::is_sorted(news.begin(), news.end()) && std::adjacent_find(news.begin(), news.end()) == news.end());

    LogCapture log;
    const std::uint64_t before = m_anim->ChangeStamp();
    // Walk is true by now, so `&&` goes on to read the trigger as well, and the reset Jump makes
    // the whole false.
    EXPECT_FALSE(m_anim->GetBool("Walk") && m_anim->IsTriggerSet("Jump"));
    EXPECT_FALSE(m_anim->ConsumeTrigger(jump)) << "not set: nothing consumed";
    // Both writes are refused, one for its name and one for its type, and so must leave the stamp
    // alone.
    m_anim->SetBool("Missing", true);
    m_anim->SetTrigger("Walk");
    EXPECT_EQ(m_anim->ChangeStamp(), before);
}

TEST_F(AnimatorTest, IdsReadAndConsumeWhatTheHashesName)
{
    // An id is looked up for a hash and a type together; the same hash with another type gives an
    // invalid id, as tested below.
    const AnimatorParameterId walk = m_anim->ParameterId(Animator::StringToHash("Walk"), AnimatorParameterType::Bool);
    const AnimatorParameterId blend =
        m_anim->ParameterId(Animator::StringToHash("IdleBlend"), AnimatorParameterType::Float);
    const AnimatorParameterId jump =
        m_anim->ParameterId(Animator::StringToHash("Jump"), AnimatorParameterType::Trigger);
    // An assertion rather than an expectation, since everything after it uses these ids.
    ASSERT_TRUE(walk.IsValid() && blend.IsValid() && jump.IsValid());
    m_anim->SetBool("Walk", true);
    EXPECT_TRUE(m_anim->GetBool(walk));
    EXPECT_FLOAT_EQ(m_anim->GetFloat(blend), 0.5f);
    m_anim->SetTrigger("Jump");
    EXPECT_TRUE(m_anim->ConsumeTrigger(jump));
    EXPECT_FALSE(m_anim->ConsumeTrigger(jump));
    EXPECT_FALSE(m_anim->IsTriggerSet("Jump"));

    // Ids stay good as parameters are added; a missing or mistyped name has none, quietly.
    LogCapture log;
    // Added after the ids were taken, to show that a growing parameter list doesn't move what they
    // refer to.
    m_anim->AddParameter("Dance", AnimatorParameterType::Trigger);
    EXPECT_TRUE(m_anim->GetBool(walk));
    EXPECT_FALSE(m_anim->ParameterId(Animator::StringToHash("Walk"), AnimatorParameterType::Trigger).IsValid());
    EXPECT_FALSE(m_anim->ParameterId(Animator::StringToHash("Missing"), AnimatorParameterType::Bool).IsValid());
    EXPECT_TRUE(m_anim->ParameterId(Animator::StringToHash("Dance"), AnimatorParameterType::Trigger).IsValid());
    // Failed id lookups log nothing, unlike reads and writes by name, so code can probe for a
    // parameter this way.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

} // namespace engine::test
