/*
 * Gives screen buttons one-call actions, most of which pass straight on to a manager singleton.
 * The parts with logic of their own are opening a web address in a separate process, finding which
 * object to hand back to the pool, and paying for a watched video. The page buttons all go through
 * OpenUrl, so its address check applies to each of them.
 */
#include "game/ui/play/GenericHelperMethods.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/progress/QAV_AchievementsManager.h"
#include "game/progress/VirtualStorage.h"
#include "game/services/QAV_AdManager.h"
#include "game/services/SocialPlatformManager.h"
#include "game/session/GameManager.h"
#include "game/ui/IVirtualCurrencyRewardScreen.h"
#include "game/ui/UISystem.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace engine;

namespace
{
constexpr const char* kBrowserProgram = "xdg-open";

bool IsWebAddress(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
    {
        return false;
    }
    // Reading bytes as unsigned matters: where char is signed, a UTF-8 byte such as 0xC3 would be
    // negative and fail the test below as if it were a control character.
    for (unsigned char c : url)
    {
        if (c <= ' ' || c == 0x7f)
        {
            return false; // no spaces or control characters in an address handed to another program
        }
    }
    return true;
}
} // namespace

bool GenericHelperMethods::OpenUrl(const std::string& url)
{
    if (!IsWebAddress(url))
    {
        Log::Warning("Not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // The address is one argument of a fixed program: nothing in it is read by a shell.
    std::string program = kBrowserProgram;
    // The argument array needs writable char pointers, hence local copies of both strings; they
    // must outlive the spawn call.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program and returns the error number itself, which is why
    // the result is compared with ENOENT and errno is not read.
    const int error = posix_spawnp(&pid, kBrowserProgram, nullptr, nullptr, argv, environ);
    if (error != 0)
    {
        Log::Warning(std::string("Cannot open ") + url + ": " + kBrowserProgram +
                     (error == ENOENT ? " is not installed" : std::string(" failed: ") + std::strerror(error)));
        return false;
    }
    // A child that has ended stays a zombie until it is waited for. Waiting on a detached thread
    // does that without stalling the game while the program runs.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach(); // reap it whenever it ends
    Log::Info("Opened " + url + " with " + kBrowserProgram);
    // True means the program was started, not that a page was shown: its exit status is never
    // read.
    return true;
}

// Climbs from this object through its parents and stops at the first one with a PoolItem, so a
// button deep inside a screen returns the whole screen. If none is found, this object itself is
// handed to the pool.
void GenericHelperMethods::ReturnObjectToPool()
{
    GameObject* item = &GetGameObject();
    for (Transform* t = &GetGameObject().GetTransform(); t != nullptr; t = t->GetParent())
    {
        if (t->GetGameObject().GetComponent<PoolItem>() != nullptr)
        {
            item = &t->GetGameObject();
            break;
        }
    }
    ObjectPool::Instance()->ReturnItemToPool(item);
}

void GenericHelperMethods::PlayAudioClip(const std::string& clip) { AudioManager::Instance()->PlayAudioClip(clip); }

void GenericHelperMethods::PlayUIClick() { PlayAudioClip("UIClick"); }

void GenericHelperMethods::OpenObjectives() { GameManager::Instance()->OpenObjectivesMenu(); }

void GenericHelperMethods::CloseObjectives() { GameManager::Instance()->CloseObjectivesMenu(); }

void GenericHelperMethods::ShowLeaderboards() { SocialPlatformManager::Instance()->ShowLeaderboard(); }

void GenericHelperMethods::ShowAchievements() { SocialPlatformManager::Instance()->ShowAchievements(); }

void GenericHelperMethods::ShowInterstitialAd() { QAV_AdManager::Instance()->ShowInterstitialAd(); }

void GenericHelperMethods::RewardedVideoWithReward(int rewardAmt)
{
    QAV_AdManager* ads = QAV_AdManager::Instance();
    if (!ads->IsRewardedVideoAvailable())
    {
        UISystem::Instance()->ShowGenericUINotification(kNoVideoMessage, UISystem::NotificationLocation::Top);
        return;
    }
    ads->ShowRewardedVideo(
        [rewardAmt](bool watched)
        {
            if (!watched)
            {
                return;
            }
            // The reward is paid here, once per watched video; the burst only shows it.
            QAVVirtualStorage::VirtualStorage::GiveItem("Cash", rewardAmt);
            // The payment is already made at this point, so a pool without a burst item costs the
            // player only the effect.
            if (GameObject* burst = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_VirtualCurrencyReward"))
            {
                if (auto* reward = burst->GetComponent<IVirtualCurrencyRewardScreen>())
                {
                    reward->Initialize(rewardAmt, {});
                }
            }
        });
}

void GenericHelperMethods::RefreshEverything() { QAV_AchievementsManager::Instance()->RefreshAchievements(); }

void GenericHelperMethods::GiveVirtualCurrency() { QAVVirtualStorage::VirtualStorage::GiveItem("Gems", kTestGems); }

void GenericHelperMethods::OpenGameLinkToRate() { OpenUrl(androidUrl); }

void GenericHelperMethods::OpenFBPage() { OpenUrl(fbUrl); }

void GenericHelperMethods::OpenTwitterPage() { OpenUrl(twitterUrl); }

void GenericHelperMethods::OpenGooglePlusPage() { OpenUrl(googlePlusUrl); }
