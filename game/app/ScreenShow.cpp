/*
 * Creates one persistent object whose coroutine waits for the main level and then takes one of
 * three paths: print the screen names and quit, log an unknown name and quit, or return the open
 * pooled screens and open the requested one. The name travels on the component: the entry function
 * stores it there, and the coroutine started by Start reads it.
 */
#include "game/app/ScreenShow.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/AutoPlayer.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/shell/UICheatMenu.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace
{
class ScreenShowDirector : public Component
{
public:
    std::string screenName;

    void Start() override { StartRoutine(Show()); }

private:
    /// Returns every screen handed out, except the one to show.
    void CloseOpenScreens() const
    {
        ObjectPool* pool = ObjectPool::Instance();
        // Matches are collected first and returned in a second loop, so the pool is not changed
        // while its reference list is being walked.
        std::vector<GameObject*> open;
        for (auto& ref : pool->poolItemReferences)
        {
            // The null test must stay first because the later tests go through `ref`. Items
            // already in the free set are skipped so they are not returned twice.
            if (ref && ref->ActiveSelf() && ref->CompareTag(Tags::GetTagFor(GameTags::UI)) &&
                !pool->IsInFreeSet(ref.Get()) && ref->GetName() != screenName)
            {
                open.push_back(ref.Get());
            }
        }
        for (GameObject* item : open)
        {
            pool->ReturnItemToPool(item);
        }
    }

    Routine Show()
    {
        while (!AutoPlayer::MainLevelReady())
        {
            co_await NextFrame{};
        }
        const std::vector<std::string> names = UIScreenOpener::ScreenNames();
        if (screenName == "list")
        {
            for (const std::string& name : names)
            {
                std::printf("%s\n", name.c_str());
            }
            std::fflush(stdout);
            Application::Quit();
            co_return;
        }
        // Checked after "list", so that word is always the listing request and is never looked up
        // as a screen.
        if (std::find(names.begin(), names.end(), screenName) == names.end())
        {
            std::string known;
            for (const std::string& name : names)
            {
                // The separator is empty only before the first name: names A and B give "A, B".
                known += (known.empty() ? "" : ", ") + name;
            }
            Log::Error("--screen: there is no screen '" + screenName + "'; the screens are: " + known);
            Application::Quit();
            co_return;
        }
        CloseOpenScreens(); // the screen alone over the level, as a player meets it
        co_await WaitForSecondsRealtime{0.3f};
        UICheatMenu::ShowScreen(screenName);
        Log::Info("Screen '" + screenName + "' opened");
    }
};
} // namespace

void StartScreenShow(std::string screenName)
{
    GameObject* director = GameObject::Create("ScreenShow");
    GameObject::DontDestroyOnLoad(director);
    director->AddComponent<ScreenShowDirector>()->screenName = std::move(screenName);
}
