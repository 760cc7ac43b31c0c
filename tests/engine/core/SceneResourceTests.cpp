// Scenes (deferred loads, wake-up before listeners, objects kept across loads, searches) and
// resources (prefab instances, the prefab asset itself, listing paths).
#include "CoreFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <gmock/gmock.h>

using namespace engine;
using coretest::Journal;
using coretest::JournalTest;
using coretest::Probe;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace
{

/// Moves its object to the persistent scene from Awake, as managers do.
class Persistent : public Probe
{
public:
    using Probe::Probe;
    // Makes the move in the middle of the loader's wake-up, so the loading scene loses a root
    // while its roots are still being woken.
    void Awake() override
    {
        Probe::Awake();
        GameObject::DontDestroyOnLoad(&GetGameObject());
    }
};

using Scenes = JournalTest;

TEST_F(Scenes, ALoadTakesEffectAtTheStartOfTheNextFrameAndWakesObjectsBeforeListeners)
{
    SceneManager::RegisterScene("MainLevel",
                                [&](Scene& scene)
                                {
                                    EXPECT_EQ(&SceneManager::GetActiveScene(), &scene)
                                        << "built with the new scene active";
                                    GameObject* a = GameObject::Create("A");
                                    a->AddComponent<Probe>("a", journal);
                                    // B is a child of A, which is why A's Awake and OnEnable are
                                    // expected before B's in the journal.
                                    GameObject::Create("B", &a->GetTransform())->AddComponent<Probe>("b", journal);
                                });
    GameObject::Create("Old")->AddComponent<Probe>("old", journal);
    for (const char* name : {"first", "second"})
    {
        // The loop variable is copied into the listener, which runs long after the loop has ended.
        // Everything else is taken by reference.
        SceneManager::SceneLoaded().Subscribe(
            [&, name](Scene& s)
            {
                journal.push_back(std::string("listener.") + name + "." + s.GetName());
                // Runs inside the load: the whole tree, children included, must already be found
                // when the first listener is called.
                EXPECT_NE(GameObject::Find("B"), nullptr);
            });
    }
    Step();
    journal.clear();

    // The returned operation only records the request. isDone turns true in the next Step, when
    // the scene is really replaced.
    auto op = SceneManager::LoadSceneAsync("MainLevel");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Untitled") << "nothing changes before the next frame";
    EXPECT_NE(GameObject::Find("Old"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "MainLevel");
    EXPECT_EQ(SceneManager::GetActiveScene().GetBuildIndex(), 0);
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    // The old scene is taken down before the new one wakes, and listeners come last. Only these
    // first eight entries belong to the load; the same Step goes on to Start and update the new
    // probes, which is not compared here.
    const Journal loading(journal.begin(), journal.begin() + 8);
    EXPECT_THAT(loading, ElementsAre("old.OnDisable", "old.OnDestroy", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                     "listener.first.MainLevel", "listener.second.MainLevel"));
}

TEST_F(Scenes, ObjectsKeptWithDontDestroyOnLoadSurviveAndAreFound)
{
    SceneManager::RegisterScene("MainLevel",
                                [&](Scene&) { GameObject::Create("Level")->AddComponent<Probe>("level", journal); });
    GameObject* manager = GameObject::Create("Manager");
    Probe* kept = manager->AddComponent<Probe>("kept", journal);
    GameObject* child = GameObject::Create("Child", &manager->GetTransform());
    GameObject::DontDestroyOnLoad(child); // keeps the whole root
    GameObject::Create("Dropped")->AddComponent<Probe>("dropped", journal);
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Probe>("hidden", journal);
    // Keeping an object does not activate it: this one lives through the load but stays out of the
    // plain searches below.
    hidden->SetActive(false);
    GameObject::DontDestroyOnLoad(hidden);

    SceneManager::LoadSceneAsync("MainLevel");
    Step();
    EXPECT_EQ(manager->GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(child->GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(GameObject::Find("Dropped"), nullptr);
    std::vector<std::string> found;
    // Level was created last yet comes first, because the active scene is searched before the
    // persistent one.
    for (Probe* p : FindObjectsOfType<Probe>())
    {
        found.push_back(p->GetGameObject().GetName());
    }
    EXPECT_THAT(found, ElementsAre("Level", "Manager")) << "the active scene first, inactive objects left out";
    // Passing true adds the inactive objects: Level, Manager and Hidden make three.
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_EQ(FindObjectOfType<Probe>(), GameObject::Find("Level")->GetComponent<Probe>());
    // No Step follows before the search, so Level still exists and is merely marked for
    // destruction. The search must pass over it and go on to the persistent scene.
    Object::Destroy(GameObject::Find("Level"));
    EXPECT_EQ(FindObjectOfType<Probe>(), kept) << "objects being destroyed are not found";

    // Manager was kept by one call before the first load. The second load must not need another.
    SceneManager::LoadSceneAsync("MainLevel");
    Step();
    EXPECT_NE(GameObject::Find("Manager"), nullptr) << "kept across every later load";
}

TEST_F(Scenes, ARootThatMovesToThePersistentSceneWhileWakingDoesNotMakeTheLoaderSkipTheNext)
{
    SceneManager::RegisterScene("SplashScreen",
                                [&](Scene&)
                                {
                                    // M1 leaves the scene's roots during its own Awake. In a walk
                                    // by position M2 would slide into its place and be passed
                                    // over, so the journal has to show that m2 and splash still
                                    // wake.
                                    GameObject::Create("M1")->AddComponent<Persistent>("m1", journal);
                                    GameObject::Create("M2")->AddComponent<Persistent>("m2", journal);
                                    GameObject::Create("Splash")->AddComponent<Probe>("splash", journal);
                                });
    // The immediate form loads within the call. With no Step after it the journal holds the
    // wake-up calls alone, with no Start or Update.
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("SplashScreen"));
    EXPECT_THAT(journal,
                ElementsAre("m1.Awake", "m1.OnEnable", "m2.Awake", "m2.OnEnable", "splash.Awake", "splash.OnEnable"));
    EXPECT_EQ(SceneManager::PersistentScene().RootCount(), 2u);
}

TEST_F(Scenes, AnObjectKeptFromInsideTheSceneBuilderStillWakesUp)
{
    SceneManager::RegisterScene("SplashScreen",
                                [&](Scene&)
                                {
                                    GameObject* managers = GameObject::Create("Managers");
                                    managers->AddComponent<Probe>("managers", journal);
                                    // Objects made in a builder wake only after it returns. This
                                    // one has left the new scene by then, so waking just that
                                    // scene's roots would miss it.
                                    GameObject::DontDestroyOnLoad(managers);
                                    GameObject::Create("Splash")->AddComponent<Probe>("splash", journal);
                                });
    SceneManager::LoadSceneAsync("SplashScreen");
    Step();
    // Splash writes to the same journal, so the entries are filtered. The kept object also gets
    // its Start and updates in the frame of the load, like one that stayed in the scene.
    EXPECT_THAT(Only(journal, "managers"), ElementsAre("managers.Awake", "managers.OnEnable", "managers.Start",
                                                       "managers.Update", "managers.LateUpdate"));
    EXPECT_TRUE(GameObject::Find("Managers")->ActiveInHierarchy());
}

TEST_F(Scenes, AnUnknownSceneIsLoggedAndIgnored)
{
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::LoadSceneImmediate("Nowhere"));
    // Each form of loading logs its own error, hence two, besides returning null or false.
    EXPECT_EQ(log.Count(LogLevel::Error, "'Nowhere'"), 2);
    // A frame passes to show that the refused request was not queued: the active scene stays as it
    // was.
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Untitled");
}

// --- Resources --------------------------------------------------------------------------------

/// Checks in Awake that the whole instance tree already exists.
class TreeChecker : public Probe
{
public:
    using Probe::Probe;
    void Awake() override
    {
        Probe::Awake();
        // The path is followed from this object down through Body to Hat, so it is found only if
        // the builder finished the whole tree before the first Awake.
        sawChild = GetTransform().Find("Body/Hat") != nullptr;
    }
    // Stays false until Awake, so a test that expects true also fails when the instance never
    // wakes.
    bool sawChild = false;
};

class Resource : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        // The builder is stored under the path and runs when a tree is needed, not here. It
        // receives the root and fills it, and it counts its runs in the fixture so that the tests
        // can tell when trees are built.
        Resources::RegisterPrefab(
            "Prefabs/Crowd/Character",
            [this](GameObject& root)
            {
                ++builds;
                root.SetTag("Character");
                root.AddComponent<TreeChecker>("root", journal);
                GameObject* body = GameObject::Create("Body", &root.GetTransform());
                GameObject::Create("Hat", &body->GetTransform())->AddComponent<Probe>("hat", journal);
            });
    }
    int builds = 0;
};

TEST_F(Resource, InstantiateBuildsAFreshTreeThatWakesOnlyOnceComplete)
{
    const Prefab* prefab = Resources::LoadPrefab("Prefabs/Crowd/Character");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->GetName(), "Character");
    GameObject* first = Instantiate(*prefab);
    GameObject* second = Instantiate(*prefab, &first->GetTransform());
    // One run of the builder for each instance. Loading the prefab built nothing, or the count
    // would be 3.
    EXPECT_EQ(builds, 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetName(), "Character(Clone)");
    EXPECT_EQ(second->GetTransform().GetParent(), &first->GetTransform());
    EXPECT_TRUE(first->GetComponent<TreeChecker>()->sawChild);
    EXPECT_TRUE(second->GetComponent<TreeChecker>()->sawChild);
    // Within an instance the root wakes before its descendants. The second instance hangs under
    // the first, but its four calls come only when it is instantiated itself.
    EXPECT_THAT(journal, ElementsAre("root.Awake", "root.OnEnable", "hat.Awake", "hat.OnEnable", "root.Awake",
                                     "root.OnEnable", "hat.Awake", "hat.OnEnable"));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Character").size(), 2u);

    // Under an inactive parent the instance waits for activation.
    journal.clear();
    first->SetActive(false);
    // Drops the OnDisable calls that the deactivation has just recorded, so that the journal can
    // show whether the third instance wakes.
    journal.clear();
    GameObject* third = Instantiate(*prefab, &first->GetTransform());
    EXPECT_TRUE(journal.empty());
    // Wakes the third instance along with its parent. Its Awake comes long after the build, and
    // the full tree must be visible then too.
    first->SetActive(true);
    EXPECT_TRUE(third->GetComponent<TreeChecker>()->sawChild);
}

TEST_F(Resource, ThePrefabAssetNeverWakesAndIsNotFoundBySearches)
{
    const Prefab* prefab = Resources::LoadPrefab("Prefabs/Crowd/Character");
    ASSERT_NE(prefab, nullptr);
    GameObject& asset = prefab->Asset();
    // The second call must return the same object and not build another tree, which the count of 1
    // at the end confirms.
    EXPECT_EQ(&prefab->Asset(), &asset) << "built once";
    EXPECT_EQ(asset.GetName(), "Character");
    EXPECT_EQ(asset.GetTag(), "Character") << "its settings can be read";
    EXPECT_NE(asset.GetTransform().Find("Body/Hat"), nullptr);
    // Gives the engine three frames in which it could wrongly wake, start or update the asset's
    // components.
    Step(3);
    EXPECT_TRUE(journal.empty()) << "no lifecycle call ever reaches the asset";
    EXPECT_FALSE(asset.ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("Character"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Character").empty());
    // Even a search that includes inactive objects must not return the asset, so it is kept out of
    // searches by more than being inactive.
    EXPECT_TRUE(FindObjectsOfType<TreeChecker>(true).empty());
    EXPECT_EQ(builds, 1);
}

TEST_F(Resource, ListPathsGivesEverythingUnderAFolder)
{
    Resources::RegisterPrefab("Prefabs/_UI/UI_LoadingCanvas", [](GameObject&) {});
    // Begins with the same letters as "Prefabs/_UI" but lies in another folder. A plain prefix
    // comparison would list it by mistake.
    Resources::RegisterPrefab("Prefabs/_UIX/Other", [](GameObject&) {});
    Resources::Add("Audio/click.wav", std::make_shared<int>(1));
    Resources::Add("Audio/music/theme.wav", std::make_shared<int>(2));
    EXPECT_THAT(Resources::ListPaths("Prefabs/_UI"), ElementsAre("Prefabs/_UI/UI_LoadingCanvas"));
    // A slash at the end of the folder is accepted, and entries in subfolders are included. The
    // order is left open here.
    EXPECT_THAT(Resources::ListPaths("Audio/"), UnorderedElementsAre("Audio/click.wav", "Audio/music/theme.wav"));
    // The prefab registered in SetUp counts as well: Character, UI_LoadingCanvas and Other.
    EXPECT_EQ(Resources::ListPaths("Prefabs").size(), 3u);
    EXPECT_EQ(*Resources::Load<int>("Audio/click.wav"), 1);
    EXPECT_EQ(Resources::Load<float>("Audio/click.wav"), nullptr) << "asked for the wrong type";

    LogCapture log;
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Prefabs/Missing'"));
}

} // namespace
