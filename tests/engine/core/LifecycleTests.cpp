// Component lifecycle promises (Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy)
// and the order of every phase of one Engine::Step.
#include "CoreFixture.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <gmock/gmock.h>

using namespace engine;
using coretest::Journal;
using coretest::JournalTest;
using coretest::Probe;
using coretest::QuietProbe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{

using Lifecycles = JournalTest;

// Both expectations are exact, ordered matches, so a second Start or a late Awake would fail them.
// No Step comes between AddComponent and the first check, so Awake and OnEnable must run inside
// the call itself.
TEST_F(Lifecycles, AddingToAnActiveObjectWakesAtOnceAndStartsBeforeTheFirstUpdate)
{
    GameObject* object = GameObject::Create("Active");
    object->AddComponent<Probe>("p", journal);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable"));

    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("p.Start", "p.Update", "p.LateUpdate"));
    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("p.Update", "p.LateUpdate")) << "Start runs once";
}

TEST_F(Lifecycles, AnInactiveObjectWakesWhenItIsFirstActivated)
{
    GameObject* object = GameObject::Create("Sleeping");
    // The object has to be inactive before the probe is added. On an active object AddComponent
    // would wake the probe at once and the empty journal could not be shown.
    object->SetActive(false);
    object->AddComponent<Probe>("p", journal);
    Step();
    EXPECT_THAT(journal, IsEmpty());

    object->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable"));
    // The journal is not cleared after the first activation, so the next match holds the whole
    // history: Awake and OnEnable from that activation, OnDisable from this line and OnEnable from
    // the next.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable")) << "Awake runs once";
}

TEST_F(Lifecycles, StartWaitsWhileTheComponentIsDisabled)
{
    GameObject* object = GameObject::Create("Object");
    Probe* probe = object->AddComponent<Probe>("p", journal);
    // Disabled before any Step, so Start is still owed. OnDisable is recorded at once because
    // OnEnable had already run inside AddComponent.
    probe->SetEnabled(false);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable"));
    EXPECT_FALSE(probe->IsActiveAndEnabled());

    journal.clear();
    Step(3);
    EXPECT_THAT(journal, IsEmpty()) << "no Start, Update or LateUpdate while disabled";

    // Enabling calls OnEnable straight away, and the Start that was held back for three frames
    // comes in the next Step, ahead of the first Update.
    probe->SetEnabled(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));

    // A component disabled on an object that is added disabled never gets OnEnable until enabled.
    journal.clear();
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    Probe* late = off->AddComponent<Probe>("late", journal);
    // The probe has not woken yet, so disabling it records nothing: OnDisable is only paired with
    // an earlier OnEnable. Activating the object then brings Awake alone.
    late->SetEnabled(false);
    off->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("late.Awake")) << "Awake runs for a disabled component of an active object";
}

TEST_F(Lifecycles, AnObjectPutAwayAndTakenOutStartsOnceAndUpdatesOnlyWhileOut)
{
    // As a pool does: made active, put away in the same frame, taken out frames later.
    GameObject* pooled = GameObject::Create("Pooled");
    pooled->AddComponent<Probe>("p", journal);
    pooled->SetActive(false);
    // The probe was added while active, so a Start was pending when the object was put away. These
    // frames must neither run that Start nor lose it.
    Step(3);
    journal.clear();

    pooled->SetActive(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));

    // Put away after its Start and taken out again: it updates again, without a second Start.
    pooled->SetActive(false);
    journal.clear();
    Step(2);
    EXPECT_THAT(journal, IsEmpty());
    pooled->SetActive(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("p.OnEnable", "p.Update", "p.LateUpdate"));

    // Put away and taken out again within one frame, before its first Start: Start still runs once.
    GameObject* again = GameObject::Create("Again");
    again->AddComponent<Probe>("a", journal);
    // Off and on before the first Step gives two OnEnable calls for one pending Start. If each of
    // them led to its own Start or its own place among the updates, the two frames below would
    // show doubled entries.
    again->SetActive(false);
    again->SetActive(true);
    journal.clear();
    Step(2);
    // The pooled object is still active and writes to the same journal, so only the entries of "a"
    // are compared. Two frames give one Start and two pairs of Update and LateUpdate.
    EXPECT_THAT(Only(journal, "a"), ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycles, AComponentWithoutUpdateLeavesTheUpdateList)
{
    // Sizes are compared with this starting value, so the test does not depend on what the engine
    // already holds in the list.
    const std::size_t before = Lifecycle::Current().UpdateListSize();
    GameObject* object = GameObject::Create("Object");
    object->AddComponent<QuietProbe>("quiet", journal);
    object->AddComponent<Probe>("busy", journal);
    // Both components are in the list at first, even the one without an Update. It drops out only
    // during the first Step: from before + 2 to before + 1.
    EXPECT_EQ(Lifecycle::Current().UpdateListSize(), before + 2);

    Step();
    EXPECT_EQ(Lifecycle::Current().UpdateListSize(), before + 1) << "only the component with an Update stays";
    Step(2);
    EXPECT_EQ(Lifecycle::Current().UpdateListSize(), before + 1);
    // One frame above and two here make three updates, so the removal of its neighbour from the
    // list did not make this probe miss a frame.
    EXPECT_EQ(object->GetComponent<Probe>()->updates, 3);
    EXPECT_THAT(Only(journal, "quiet"), ElementsAre("quiet.Awake", "quiet.Start"));
}

TEST_F(Lifecycles, DestroyCallsOnDisableThenOnDestroyAtTheEndOfTheFrame)
{
    GameObject* object = GameObject::Create("Object");
    Probe* probe = object->AddComponent<Probe>("p", journal);
    Step();
    journal.clear();
    // The request comes from inside the object's own Update. The object has to stay whole until
    // the frame ends, because its Update is still running and its LateUpdate is still to come.
    probe->onUpdate = [&] { Object::Destroy(object); };
    Step();
    EXPECT_THAT(journal, ElementsAre("p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"))
        << "LateUpdate still runs in the frame of the request";
}

TEST_F(Lifecycles, AComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame)
{
    GameObject* object = GameObject::Create("Object");
    Probe* adder = object->AddComponent<Probe>("adder", journal);
    Step();
    journal.clear();
    bool once = true; // runs in the first Update only
    // The callback stays set for later frames, so the flag limits it to one add. std::exchange
    // returns the old value and stores false: the first call sees true and goes on, the next sees
    // false and returns. Without it the second Step would add another probe.
    adder->onUpdate = [&]
    {
        if (!std::exchange(once, false))
        {
            return;
        }
        object->AddComponent<Probe>("added", journal);
    };
    Step();
    // The new probe wakes in the middle of adder's Update but gets no Update or LateUpdate in this
    // frame, since its Start has not run yet.
    EXPECT_THAT(journal, ElementsAre("adder.Update", "added.Awake", "added.OnEnable", "adder.LateUpdate"));
    journal.clear();
    Step();
    // Pending Starts run before the Update of every component, so "added.Start" comes ahead of
    // "adder.Update" although adder is older. Updates then follow the order in which the
    // components were added.
    EXPECT_THAT(journal,
                ElementsAre("added.Start", "adder.Update", "added.Update", "adder.LateUpdate", "added.LateUpdate"));
}

TEST_F(Lifecycles, ApplicationQuitReachesActiveComponentsOnly)
{
    struct QuitProbe : Component
    {
        int* quits;
        // The counter belongs to the test and is reached by pointer, so it can be read after the
        // shutdown whatever has become of the component.
        explicit QuitProbe(int* q) : quits(q) {}
        void OnApplicationQuit() override { ++*quits; }
    };
    int quits = 0;
    GameObject::Create("On")->AddComponent<QuitProbe>(&quits);
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<QuitProbe>(&quits);
    off->SetActive(false);
    m_engine->Shutdown();
    // A second Shutdown must not send the quit call again. With one active probe and two calls the
    // count stays 1.
    m_engine->Shutdown();
    EXPECT_EQ(quits, 1);
}

// --- Frame order ------------------------------------------------------------------------------

class FrameProbe : public Probe
{
public:
    using Probe::Probe;
    // Each pass of the loop spans one frame: it resumes after the Updates, makes a note, then
    // resumes again after rendering and makes the second. The loop has no end of its own, so the
    // routine lasts until its owner stops it.
    Routine Ticker()
    {
        for (;;)
        {
            co_await NextFrame{};
            Note("routine.NextFrame");
            co_await WaitForEndOfFrame{};
            Note("routine.EndOfFrame");
        }
    }
};

using FrameOrder = JournalTest;

TEST_F(FrameOrder, OneStepRunsEveryPhaseInTheWrittenOrder)
{
    // The recording objects survive the scene load that this frame performs.
    GameObject* keeper = GameObject::Create("Keeper");
    // The last Step replaces the active scene. Without this call keeper and the probes on it would
    // be destroyed by the load, and the phases after it would have nobody to record them.
    GameObject::DontDestroyOnLoad(keeper);
    FrameProbe* old = keeper->AddComponent<FrameProbe>("old", journal);
    old->StartRoutine(old->Ticker());
    Step(); // old has started; its routine waits for the next frame
    // As a child of keeper this object belongs to the kept root too. It survives the load and can
    // only go through the Destroy call made in Update.
    GameObject* doomed = GameObject::Create("Doomed", &keeper->GetTransform());
    doomed->AddComponent<Probe>("doomed", journal);
    keeper->AddComponent<Probe>("fresh", journal);
    Step(); // doomed and fresh have started
    old->onUpdate = [&] { Object::Destroy(doomed); };
    // Added after the last setup Step, so its Awake falls before the journal is cleared and its
    // Start is still pending for the measured frame.
    keeper->AddComponent<Probe>("new", journal);

    SceneManager::RegisterScene("Next",
                                [&](Scene&) { GameObject::Create("InNext")->AddComponent<Probe>("scene", journal); });
    SceneManager::SceneLoaded().Subscribe([&](Scene& s) { journal.push_back("SceneLoaded." + s.GetName()); });
    SceneManager::LoadSceneAsync("Next");
    const FramePhase phases[] = {FramePhase::Input, FramePhase::Tweens, FramePhase::Physics, FramePhase::Navigation,
                                 FramePhase::Render};
    const char* names[] = {"Input", "Tweens", "Physics", "Navigation", "Render"};
    for (int i = 0; i < 5; ++i)
    {
        // The name is copied into the hook because the hook runs long after the loop variable is
        // gone. The reference capture is used for the journal only.
        m_engine->AddHook(phases[i], [&, name = names[i]] { journal.push_back(std::string("hook.") + name); });
    }
    // Gives the engine a changed preference, so that there is something to write at the end of
    // this frame.
    PlayerPrefs::SetInt("FrameOrder", 1);
    // Starts as true, so the check below also fails if the Render hook never runs.
    bool prefsWrittenBeforeEnd = true;
    m_engine->AddHook(FramePhase::Render,
                      [&] { prefsWrittenBeforeEnd = std::filesystem::exists(m_dir / "prefs.txt"); });
    journal.clear();

    Step();
    // The scene's probe wakes in phase 2, before the Starts are handled in phase 3, so it gets
    // Start, Update and LateUpdate in the very frame that loads it. The Updates run in the order
    // in which the probes were added, not by scene.
    EXPECT_THAT(journal,
                ElementsAre(
                    // 1. input
                    "hook.Input",
                    // 2. the requested scene replaces the active one: objects wake, then listeners
                    "scene.Awake", "scene.OnEnable", "SceneLoaded.Next",
                    // 3. Start for components enabled since the last frame, then Update
                    "new.Start", "scene.Start", "old.Update", "doomed.Update", "fresh.Update", "new.Update",
                    "scene.Update",
                    // 4. routines waiting for the next frame
                    "old.routine.NextFrame",
                    // 5-7. tweens, physics, navigation
                    "hook.Tweens", "hook.Physics", "hook.Navigation",
                    // 8. LateUpdate
                    "old.LateUpdate", "doomed.LateUpdate", "fresh.LateUpdate", "new.LateUpdate", "scene.LateUpdate",
                    // 9. render, 10. end-of-frame routines
                    "hook.Render", "old.routine.EndOfFrame",
                    // 11. deferred destroys
                    "doomed.OnDisable", "doomed.OnDestroy"));
    EXPECT_FALSE(prefsWrittenBeforeEnd);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "prefs.txt")) << "preferences are written at the end of the frame";
}

TEST_F(FrameOrder, ARemovedHookNoLongerRuns)
{
    int calls = 0;
    // AddHook returns the id that RemoveHook needs. The first Step raises the count to 1 and the
    // Step after the removal must leave it there.
    const int id = m_engine->AddHook(FramePhase::Physics, [&] { ++calls; });
    Step();
    m_engine->RemoveHook(id);
    Step();
    EXPECT_EQ(calls, 1);
}

} // namespace
