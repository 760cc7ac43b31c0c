// A small program for looking at the skin screens by eye: boots the game offscreen, loads the
// shipped skin catalogue (as the debug menu's entry does), gives the player some sample progress
// (Sunny owned and chosen, 12 of Bookworm's 20 words, a high score of 900 of Ace's 2000, Bolt
// marked new), opens the skin grid or the skin browser over the main level and writes a PNG.
// Usage: skin_screens_shot grid|browser OUT.png [WxH]
#include "engine/core/GameObject.h"
#include "engine/platform/Screenshot.h"
#include "game/app/GameRuntime.h"
#include "game/framework/IInitCallBack.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/skins/SkinCatalogue.h"
#include "game/ui/skins/UICharacterSelector.h"
#include "tests/support/GameHarness.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace
{
/// Loads the catalogue and opens the screen once the main level has been up for a moment.
class SkinScreenOpener : public Component
{
public:
    std::string screen;

    void Update() override
    {
        if (++m_frame != 150)
        {
            return;
        }
        const Status loaded = SkinCatalogue::Load();
        if (!loaded)
        {
            std::fprintf(stderr, "skin_screens_shot: %s\n", loaded.ErrorMessage().c_str());
            return;
        }
        GameDataManager* data = GameDataManager::Instance();
        data->SetCharacterUnlocked("Sunny");
        data->SetCurrentSelectedCharacter("Sunny");
        data->SetGameItemStatus("Bolt", NewItemStatus::New);
        GameStatistics::Instance()->SetGameStat(GameStatistics::WORDS_COLLECTED, 12);
        GameStatistics::Instance()->SetGameStat(GameStatistics::HIGHSCORE, 900);
        GameObject* opened = UIScreenOpener::Open(screen == "browser" ? "UI_SkinBrowser" : "UI_CharacterSelector");
        if (auto* init = opened ? opened->GetComponent<IInitialize>() : nullptr)
        {
            init->Initialize();
        }
        if (auto* browser = opened ? opened->GetComponent<UICharacterSelector>() : nullptr)
        {
            browser->LoadNextCharacter(); // Bolt: locked, with its price
        }
    }

private:
    int m_frame = 0;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::string(argv[1]) != "grid" && std::string(argv[1]) != "browser"))
    {
        std::fprintf(stderr, "usage: %s grid|browser OUT.png [WxH]\n", argv[0]);
        return 2;
    }
    testing_support::TempDir data; // a fresh save every time, so pictures repeat
    RuntimeOptions options;
    options.dataDir = data.Path();
    options.seed = 1;
    options.window = WindowMode::Offscreen;
    if (argc > 3 && !ParseSize(argv[3], options.windowWidth, options.windowHeight))
    {
        std::fprintf(stderr, "skin_screens_shot: '%s' is not a size like 540x960\n", argv[3]);
        return 2;
    }
    const std::string problem = PrepareDataFolder(options.dataDir);
    if (!problem.empty())
    {
        std::fprintf(stderr, "skin_screens_shot: %s\n", problem.c_str());
        return 1;
    }
    GameRuntime runtime(options);
    if (runtime.GetWindow() == nullptr)
    {
        std::fprintf(stderr, "skin_screens_shot: cannot open a window: %s\n", runtime.WindowError().c_str());
        return 1;
    }
    GameObject* opener = GameObject::Create("SkinScreenOpener");
    GameObject::DontDestroyOnLoad(opener);
    opener->AddComponent<SkinScreenOpener>()->screen = argv[1];
    runtime.Boot();
    ScreenshotOptions shot;
    shot.path = argv[2];
    shot.frames = 240;
    std::string error;
    const bool ok = RunAndCapture(runtime.GetEngine(), *runtime.GetWindow(), shot, &error);
    if (!ok)
    {
        std::fprintf(stderr, "skin_screens_shot: %s\n", error.c_str());
    }
    runtime.Shutdown();
    return ok ? 0 : 1;
}
