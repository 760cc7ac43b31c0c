// The start-up screen: half a second after it starts, it initialises the managers one after another
// in the order of SingletonsParent's hierarchy, moves the progress bar as each one reports back to
// the start-up registry, and loads "MainLevel" behind the loading screen once none is pending.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunStatic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/framework/StartUpRegistry.h"

#include <memory>
#include <vector>

class UISplashScreen : public engine::Component
{
public:
    /// Raised once the ordered initialisation has walked over every node.
    static inline engine::Event<> gameDataLoaded;

    /// Start-up progress (minimum 0, maximum the number of registered managers).
    engine::Ref<engine::ui::Slider> LoadingBarSlider;
    /// The parent whose hierarchy is initialised in order.
    engine::Ref<engine::GameObject> SingletonsParent;
    /// Scene references of the screen's look (no behaviour of their own).
    engine::Ref<engine::ui::CanvasGroup> logoCG, fadeCG;
    /// The snapshot of SingletonsParent's hierarchy being initialised.
    std::vector<engine::Ref<engine::GameObject>> callByOrderGameObjects;

    /// The splash screen, set when it wakes up.
    static UISplashScreen* Instance() { return s_instance->Get(); }
    /// The pending list: registered managers that have not reported completion.
    static std::vector<engine::Ref<engine::GameObject>>& singletonList() { return StartUpRegistry::Pending(); }

    /// Appends `go` to the pending list (duplicates are not checked).
    static void RegisterSingleton(engine::GameObject* go) { StartUpRegistry::Register(go); }
    /// Advances the progress bar, then removes `go` from the pending list if it is there.
    static void UnRegisterSingleton(engine::GameObject* go) { StartUpRegistry::UnRegister(go); }

    void Awake() override;
    void Start() override;

private:
    engine::Routine StartUpRoutine();
    engine::Routine OrderedInitialisation();
    /// Moves the current splash screen's bar for an unregistration with `pending` entries left.
    static void ShowProgress(std::size_t pending);

    static inline engine::RunStatic<engine::Ref<UISplashScreen>> s_instance;
    static inline engine::RunStatic<bool> s_followsRegistry;        ///< ShowProgress listens in this run
    std::shared_ptr<bool> m_loaded = std::make_shared<bool>(false); ///< set by the current node's callback
};
