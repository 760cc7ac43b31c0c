// The ads facade on the booted game: its answers without a network (nothing available, a video
// asked for anyway completes at once with success, the interstitial schedule and pacing), and the
// two cases its callers see: a flow that asks first is refused with "CHECK BACK LATER" and pays
// nothing; a flow that shows the video directly is paid once, even when a network reports twice.
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/VirtualStorage.h"
#include "game/services/QAV_AdManager.h"
#include "game/ui/UIInfoNotification.h"
#include "game/ui/UISystem.h"
#include "game/ui/play/GenericHelperMethods.h"
#include "game/ui/play/UIVirtualCurrencyReward.h"
#include "game/ui/play/UIWatchRewardedVideo.h"
#include "tests/game/ui/UiTestScene.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using QAVVirtualStorage::VirtualStorage;
using ui_test::Frames;

namespace
{
// Boots the whole game for each test and sets Cash to 1000, the base for the balances checked
// below. Tests start with no network and attach one only when they need it.
class AdManagerTest : public ::testing::Test
{
protected:
    testing_support::GameHarness game;
    QAV_AdManager* ads = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(game.BootToMainLevel());
        ads = QAV_AdManager::Instance();
        VirtualStorage::SetItemBalance("Cash", 1000, true);
    }
    // Clears the network's callbacks, so one test's network doesn't answer in a later one.
    void TearDown() override { ads->SetNetwork({}); }

    /// Handed-out instances of the pool item `name`.
    int ActiveCount(const std::string& name)
    {
        int n = 0;
        for (auto& ref : ObjectPool::Instance()->poolItemReferences)
        {
            // An instance counts only if it is live, active and not in the pool's free set, so one
            // that was handed back is left out.
            if (ref && ref->GetName() == name && ref->ActiveSelf() && !ObjectPool::Instance()->IsInFreeSet(ref.Get()))
            {
                ++n;
            }
        }
        return n;
    }
    /// A network with a video available that reports each video `reports` times with `watched`.
    void AttachNetwork(int reports, bool watched = true)
    {
        QAV_AdManager::Network network;
        network.isRewardedVideoAvailable = [] { return true; };
        // The values are captured by copy because the callback is called after AttachNetwork has
        // returned. `done` runs inside the call, so answers arrive before the show request
        // returns.
        network.showRewardedVideo = [reports, watched](std::function<void(bool)> done)
        {
            for (int i = 0; i < reports; ++i)
            {
                done(watched);
            }
        };
        ads->SetNetwork(network);
    }
    GenericHelperMethods& Helper()
    {
        auto* go = GameObject::Create("Helper");
        return *go->AddComponent<GenericHelperMethods>();
    }
};
} // namespace

TEST_F(AdManagerTest, WithoutANetworkNothingIsAvailableAndAVideoAskedForAnywayCompletesAtOnce)
{
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    std::vector<bool> results;
    ads->ShowRewardedVideo([&](bool watched) { results.push_back(watched); });
    EXPECT_EQ(results, std::vector<bool>{true}) << "called back with success before returning";
    ads->ShowBannerAd();
    ads->HideBannerAd();
    ads->ShowRewardedVideo({}); // no callback: nothing to tell
}

TEST_F(AdManagerTest, ShowAdAsksForAnInterstitialAFrameOrTheDelayLater)
{
    // Requests are counted from here, so those made while the game booted don't matter.
    const int before = ads->InterstitialRequests();
    ads->ShowAd(0.0f);
    EXPECT_EQ(ads->InterstitialRequests(), before);
    // Even a delay of zero is not served inside the call; the request comes with the next frame.
    game.Step();
    EXPECT_EQ(ads->InterstitialRequests(), before + 1);

    ads->ShowAd(1.5f);
    game.Step(88); // 1.4667 s
    EXPECT_EQ(ads->InterstitialRequests(), before + 1);
    // 88 frames at 60 per second stay just under 1.5 s; three more make 91, or about 1.517 s,
    // which is past it.
    game.Step(3);
    EXPECT_EQ(ads->InterstitialRequests(), before + 2);
}

TEST_F(AdManagerTest, InterstitialsMayShowFromTheThirdPlayOn)
{
    // Two and three plays sit on either side of the limit; zero and ten show that the answer holds
    // further out.
    for (const auto& [plays, expected] : {std::pair{0, false}, {2, false}, {3, true}, {10, true}})
    {
        GameStatistics::Instance()->SetGameStat("STAT_PLAY_COUNT", plays);
        EXPECT_EQ(ads->CanShowAd(), expected) << plays << " plays";
    }
}

TEST_F(AdManagerTest, AFlowThatAsksFirstIsRefusedWithANotificationAndPaysNothing)
{
    GenericHelperMethods& helper = Helper();
    const std::size_t queued = UISystem::Instance()->notificationQ.size();
    helper.RewardedVideoWithReward(500);
    // Checked before the Step, while the notification is still queued; its on-screen object is
    // looked for only after that frame.
    ASSERT_EQ(UISystem::Instance()->notificationQ.size(), queued + 1);
    game.Step();
    bool shown = false;
    for (auto& [id, item] : UISystem::Instance()->notificationObjRefDict)
    {
        // Other notifications may be up as well, so all are searched, passing over empty entries
        // and objects of another kind.
        if (auto* note = item ? item->GetComponent<UIInfoNotification>() : nullptr)
        {
            shown = shown || (note->infoText && note->infoText->text == "CHECK BACK LATER");
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 1000);
    EXPECT_EQ(ActiveCount("UI_VirtualCurrencyReward"), 0);
}

TEST_F(AdManagerTest, AWatchedVideoPaysItsRewardOnceEvenWhenTheNetworkReportsTwice)
{
    // The network calls back twice for one video. One payment gives 1000 + 500 = 1500; paying on
    // each report would give 2000.
    AttachNetwork(2);
    GenericHelperMethods& helper = Helper();
    helper.RewardedVideoWithReward(500);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 1500);
    EXPECT_EQ(ActiveCount("UI_VirtualCurrencyReward"), 1);

    // The offer pop-up shows its video directly: one answer, one reward, whatever the taps.
    int paid = 0;
    GameObject* popup = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_WatchRewardedVideo");
    ASSERT_NE(popup, nullptr);
    auto* offer = popup->GetComponent<UIWatchRewardedVideo>();
    // The pop-up takes the amount for its label and leaves paying to the callback, so `paid`
    // counts how often a caller would have paid.
    offer->Initialize(300,
                      [&](bool watched)
                      {
                          if (watched)
                          {
                              ++paid;
                          }
                      });
    EXPECT_EQ(offer->RewardText->text, "+300");
    // Two taps on a network that reports twice could bring up to four successes, and Skip could
    // add a refusal. Only the first answer may reach the callback.
    offer->WatchAd();
    offer->WatchAd();
    offer->Skip();
    // Runs past the end of the offer's countdown, so a late answer from it would be counted too.
    game.Step(Frames(7.0));
    EXPECT_EQ(paid, 1);
}

TEST_F(AdManagerTest, TheOfferAnswersOnceWhateverEndsItFirst)
{
    struct Case
    {
        const char* name;
        std::function<void(UIWatchRewardedVideo&, testing_support::GameHarness&)> act;
        // The full list of answers expected, so both the value and the number of calls are
        // checked.
        std::vector<bool> answers;
    };
    // The network used here reports videos as unwatched, so each case expects one false. A second
    // answer would show up as a longer list, not as another value.
    const std::vector<Case> cases = {
        {"skip, then watch", [](UIWatchRewardedVideo& o, auto&) { o.Skip(), o.WatchAd(); }, {false}},
        {"the ring runs out, then skip",
         [](UIWatchRewardedVideo& o, testing_support::GameHarness& g)
         {
             // 6.1 s is just past the time the ring takes, so the offer has already answered when
             // Skip comes.
             g.Step(Frames(6.1));
             o.Skip();
         },
         {false}},
        {"an unwatched video", [](UIWatchRewardedVideo& o, auto&) { o.WatchAd(); }, {false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AttachNetwork(1, false);
        GameObject* popup = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_WatchRewardedVideo");
        ASSERT_NE(popup, nullptr);
        auto* offer = popup->GetComponent<UIWatchRewardedVideo>();
        std::vector<bool> answers;
        offer->Initialize(100, [&](bool watched) { answers.push_back(watched); });
        c.act(*offer, game);
        // Gives the pop-up time to close and go back to the pool before it is counted, and before
        // the next case takes one.
        game.Step(Frames(7.0));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(ActiveCount("UI_WatchRewardedVideo"), 0) << "the pop-up closes";
    }
}

TEST_F(AdManagerTest, OnlyWebAddressesAreHandedToTheBrowser)
{
    // An https address is refused too if it contains a space or follows an option-like "-n". Only
    // refusals are tried, so the test opens no browser.
    for (const char* bad : {"", "file:///etc/passwd", "-n https://x.example", "https://a.example/ b", "javascript:x"})
    {
        EXPECT_FALSE(GenericHelperMethods::OpenUrl(bad)) << bad;
    }
}
