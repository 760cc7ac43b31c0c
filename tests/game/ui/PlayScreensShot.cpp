// A small program for looking at one play screen by eye: boots the game offscreen, opens the
// screen by its pool name over the main menu (filled with sample values where it needs them) and
// writes a PNG. Usage: play_screens_shot NAME OUT.png [frames] [WxH]
#include "engine/core/GameObject.h"
#include "engine/platform/Screenshot.h"
#include "game/app/GameRuntime.h"
#include "game/framework/GameTags.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"
#include "game/session/SessionDetails.h"
#include "game/ui/play/UIVirtualCurrencyReward.h"
#include "game/ui/play/UIWatchRewardedVideo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine;

namespace
{
/// Opens the screen once the main level has been up for a moment.
class ScreenOpener : public Component
{
public:
    std::string name;
    // Counted in this component's own updates, not seconds, so the wait is the same number of
    // frames however fast the machine runs.
    int openAtFrame = 150;

    void Update() override
    {
        // The counter passes the chosen value once, so the screen is requested on the 150th update
        // and later updates return here.
        if (++m_frame != openAtFrame)
        {
            return;
        }
        if (name == "UI_MainMenu")
        {
            return; // the game opens it
        }
        if (name == "UI_MainGame")
        {
            // The in-game display comes up as part of starting a level, so the session is started
            // instead of taking the item from the pool directly.
            GameManager::Instance()->StartGame();
            return;
        }
        GameObject* screen = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, name);
        // An unknown name is only reported: the run goes on, and the exit code still depends on
        // the capture alone.
        if (screen == nullptr)
        {
            std::fprintf(stderr, "play_screens_shot: no pool item named '%s'\n", name.c_str());
            return;
        }
        // The first matching type wins. The plain IInitialize comes last, so a screen that also
        // has a more specific type gets its sample values; a screen matching none stays as the
        // pool handed it out.
        if (auto* s = screen->GetComponent<IScoreCoinsScreen>())
        {
            ScoreCoinsDetails details;
            details.ScoreText = "You Earned\n120";
            details.CoinsText = "+120";
            details.isBest = true;
            details.canShowRV = true;
            details.RVMsg = "2X";
            details.RVTimer = 8.0f;
            s->StartScreen(details, true);
        }
        else if (auto* g = screen->GetComponent<IGameOverScreen>())
        {
            g->Initialize(GameOverDetails{"RETRY"});
        }
        else if (auto* r = screen->GetComponent<UIVirtualCurrencyReward>())
        {
            r->Initialize(250, {});
        }
        else if (auto* w = screen->GetComponent<UIWatchRewardedVideo>())
        {
            w->Initialize(100, {});
        }
        else if (auto* i = screen->GetComponent<IInitialize>())
        {
            i->Initialize();
        }
    }

private:
    int m_frame = 0;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s NAME OUT.png [frames] [WxH]\n", argv[0]);
        return 2;
    }
    RuntimeOptions options;
    options.dataDir = "/tmp/play_screens_shot";
    options.seed = 1;
    options.window = WindowMode::Offscreen;
    // Without a fourth argument the size in the options keeps its default.
    if (argc > 4 && !ParseSize(argv[4], options.windowWidth, options.windowHeight))
    {
        std::fprintf(stderr, "play_screens_shot: '%s' is not a size like 540x960\n", argv[4]);
        return 2;
    }
    PrepareDataFolder(options.dataDir);
    GameRuntime runtime(options);
    if (runtime.GetWindow() == nullptr)
    {
        std::fprintf(stderr, "play_screens_shot: cannot open a window: %s\n", runtime.WindowError().c_str());
        return 1;
    }
    GameObject* opener = GameObject::Create("ScreenOpener");
    // The opener is created before the boot, so it has to outlive the level loads that follow to
    // keep counting.
    GameObject::DontDestroyOnLoad(opener);
    opener->AddComponent<ScreenOpener>()->name = argv[1];
    runtime.Boot();
    ScreenshotOptions shot;
    shot.path = argv[2];
    // A count given here has to leave room after update 150 for the screen to open; the default
    // 240 leaves about 90 frames. Text that is not a number becomes 0.
    shot.frames = argc > 3 ? std::atoi(argv[3]) : 240;
    std::string error;
    const bool ok = RunAndCapture(runtime.GetEngine(), *runtime.GetWindow(), shot, &error);
    if (!ok)
    {
        std::fprintf(stderr, "play_screens_shot: %s\n", error.c_str());
    }
    // Runs after a failed capture too, before the result becomes the exit code: 0 for success, 1
    // for a window or capture failure, 2 for bad arguments.
    runtime.Shutdown();
    return ok ? 0 : 1;
}
