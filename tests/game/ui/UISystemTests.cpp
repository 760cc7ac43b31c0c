// The interface system on its real pool items: the notification queue's order and timing (one at
// a time, each after the previous closing animation, top and middle sharing one queue), pop-up
// answers on the frame after the press, buttons that only close, resets, the loading display.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIConfirmMenu.h"
#include "game/ui/UIInfoNotification.h"
#include "game/ui/UIPopUpHelper.h"
#include "game/ui/UISystem.h"
#include "game/ui/prefabs/UiPrefabs.h"
#include "tests/game/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using testing_support::GameHarness;
using Loc = UISystem::NotificationLocation;

namespace
{
// Each call builds its own 1x1 white Texture, so a test can tell which sprite an icon shows by
// comparing textures, though the pixels are identical.
std::shared_ptr<ui::Sprite> MakeSprite(const std::string& name)
{
    return std::make_shared<ui::Sprite>(
        ui::Sprite{name, std::make_shared<Texture>(engine::PixelImage{1, 1, {255, 255, 255, 255}})});
}

// Builds a small interface scene without booting the game: SetUp makes the pool, the sprites and
// the UI system in that order, and the tests then step frames by hand. Shown and ActiveItem read
// the current state, Watch turns it into a timeline, and TapAt and WaitOpen drive the pop-ups.
class UISystemTest : public ::testing::Test
{
protected:
    GameHarness game{{.boot = false}};
    ObjectPool* pool = nullptr;
    UISystem* ui = nullptr;
    SpritesManager* sprites = nullptr;

    void SetUp() override
    {
        pool = GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
        // Prefabs go in before Init, whose callback may come some frames later. Up to 30 steps are
        // allowed for it, and a timeout ends SetUp, so the test body does not run.
        RegisterUiPrefabs(*pool);
        bool ready = false;
        pool->Init([&] { ready = true; });
        ASSERT_TRUE(game.StepUntil([&] { return ready; }, 30));
        sprites = GameObject::Create("SpritesManager")->AddComponent<SpritesManager>();
        // The order matters to the tests: index 1 is "Gem" and index 3 "gem", the first entry is
        // the fallback that one test erases, and the two flags must come out as FR, then DE.
        sprites->allSprites = {MakeSprite("EmptyIcon"), MakeSprite("Gem"), MakeSprite("CountryFlags_FR"),
                               MakeSprite("gem"), MakeSprite("CountryFlags_DE")};
        sprites->Init({});
        ui = GameObject::Create("UISystem")->AddComponent<UISystem>();
        ui->Init({});
    }

    /// The text of the notification on screen, or "" when none is.
    std::string Shown()
    {
        if (ui->notificationQ.empty() || ui->notificationObjRefDict.empty())
        {
            return "";
        }
        GameObject* item = ui->notificationObjRefDict.begin()->second.Get();
        return item && item->ActiveInHierarchy() ? item->GetComponent<UIInfoNotification>()->infoText->text : "";
    }
    /// Records (seconds, text) each time the shown notification changes, for `seconds`.
    std::vector<std::pair<double, std::string>> Watch(double seconds)
    {
        // The log starts with the text already on screen, so back() is valid from the first step
        // and log[1] is the first change.
        std::vector<std::pair<double, std::string>> log{{0.0, Shown()}};
        double t0 = Time::GameTime();
        for (int i = 0; i < Frames(seconds); ++i)
        {
            game.Step();
            if (Shown() != log.back().second)
            {
                log.emplace_back(Time::GameTime() - t0, Shown());
            }
        }
        return log;
    }
    /// A tap at a canvas point given from the screen's centre (the canvas is at scale 1).
    void TapAt(Vector2 fromCenter)
    {
        // Adding (540, 960) moves the origin from the centre of a 1080x1920 canvas to its corner,
        // so {-190, -250} becomes (350, 710).
        Input::QueuePointerDown(fromCenter + Vector2(540, 960));
        game.Step();
        // The release is queued but not stepped: the caller's next Step handles it, which lets a
        // test check the frame of the click on its own.
        Input::QueuePointerUp(fromCenter + Vector2(540, 960));
    }
    GameObject* ActiveItem(const std::string& name)
    {
        for (auto& ref : pool->poolItemReferences)
        {
            // An item counts as in use when it is active and also out of the free set. The first
            // match wins, and null means there is none.
            if (ref && ref->GetName() == name && ref->ActiveSelf() && !pool->IsInFreeSet(ref.Get()))
            {
                return ref.Get();
            }
        }
        return nullptr;
    }
    void WaitOpen()
    {
        int opened = 0;
        // A finished animation of any object counts, so call this straight after opening the
        // pop-up, with nothing else animating.
        Connection c(UIAnimator::animComplete, [&](GameObject*) { ++opened; });
        ASSERT_TRUE(game.StepUntil([&] { return opened > 0; }, 120));
    }
};
} // namespace

TEST_F(UISystemTest, NotificationsShowOneAfterAnotherEachAfterThePreviousCloses)
{
    ui->ShowGenericUINotification("FIRST", Loc::Top);
    ui->ShowGenericUINotification("SECOND", Loc::Top);
    ui->ShowGenericUINotification("THIRD", Loc::Top);
    EXPECT_EQ(Shown(), "FIRST") << "appears in the same frame";
    // The notification already on screen still counts as queued, hence three and not two.
    EXPECT_EQ(ui->notificationQ.size(), 3u);
    auto log = Watch(10.0);
    // Each: 2.5 s on screen, then the 0.35 s closing animation; the next appears as that ends.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1].second, "SECOND");
    EXPECT_NEAR(log[1].first, 2.85, 0.04);
    EXPECT_EQ(log[2].second, "THIRD");
    EXPECT_NEAR(log[2].first, 5.70, 0.06);
    EXPECT_EQ(log[3].second, "");
    EXPECT_NEAR(log[3].first, 8.50, 0.08) << "the last one is gone when its exit starts";
    EXPECT_TRUE(ui->notificationQ.empty());
    EXPECT_TRUE(ui->notificationObjRefDict.empty());
}

TEST_F(UISystemTest, TimedNotificationClosesAfterItsOwnTime)
{
    ui->ShowGenericUINotification("QUICK", 1.0f, Loc::Top);
    ui->ShowGenericUINotification("NEXT", Loc::Top);
    auto log = Watch(3.0);
    // Guards log[1]. NEXT would run out at about 1.35 + 2.5 = 3.85 s, after the watch has ended.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1].second, "NEXT");
    EXPECT_NEAR(log[1].first, 1.35, 0.04) << "1 s, not 2.5 s, plus the closing animation";
}

TEST_F(UISystemTest, TopAndMiddleShareOneQueueAndOtherItemsDoNotAdvanceIt)
{
    ui->ShowGenericUINotification("TOP", Loc::Top);
    ui->ShowGenericUINotification("MIDDLE", Loc::Middle);
    // Top and middle notifications are different pool items, so the item's name tells which of the
    // two is up.
    EXPECT_NE(ActiveItem("UI_InfoNotification"), nullptr);
    EXPECT_EQ(ActiveItem("UI_InfoNotificationMiddle"), nullptr) << "waits its turn";

    ui->OpenInfoPopUp("menu closing meanwhile", "Gem");
    game.Step(10);
    ActiveItem("UI_InfoPopUp")->GetComponent<UIPopUpHelper>()->Ok();
    // Ten frames plus these 60 make about 1.17 s, well inside TOP's 2.5 s, so TOP could be gone by
    // now only if the pop-up's return had moved the queue on.
    game.Step(Frames(1.0));
    EXPECT_EQ(ActiveItem("UI_InfoPopUp"), nullptr);
    EXPECT_EQ(Shown(), "TOP") << "another UI item's return does not advance the queue";

    // MIDDLE should come up about 1.7 s into this watch and stay until about 5.35 s from the
    // start. The watch ends near 5.17 s, so MIDDLE is still active below; a longer watch would
    // break that check.
    auto log = Watch(4.0);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1].second, "MIDDLE");
    EXPECT_NE(ActiveItem("UI_InfoNotificationMiddle"), nullptr);
}

TEST_F(UISystemTest, ConfirmPopUpAnswersOnTheFrameAfterThePressThenCloses)
{
    struct Case
    {
        Vector2 button;
        bool answer;
    };
    for (const Case& c : {Case{{-190, -250}, true}, Case{{190, -250}, false}})
    {
        std::vector<bool> answers;
        ui->OpenConfirmPopUp("Buy it?", "SHOP", [&](bool yes) { answers.push_back(yes); });
        GameObject* item = ActiveItem("UI_ConfirmMenu");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetComponent<UIPopUpHelper>()->PopUpTitle->text, "SHOP");
        WaitOpen();
        for (Vector2 beside : {Vector2{0, -250}, Vector2{0, 800}}) // between the buttons; off the panel
        {
            TapAt(beside);
            game.Step(3);
            EXPECT_TRUE(answers.empty()) << "a tap beside the buttons answers nothing";
            EXPECT_FALSE(pool->IsInFreeSet(item)) << "and leaves the pop-up open";
        }
        TapAt(c.button);
        game.Step(); // the release: the button is clicked in this frame
        EXPECT_TRUE(answers.empty()) << "not on the frame of the press";
        // The second step delivers the answer: the release is handled in one frame and the
        // callback runs in the next. The item must still be out of the pool, since it has yet to
        // close.
        game.Step();
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_FALSE(pool->IsInFreeSet(item)) << "closing after the answer";
        // 0.4 s is 24 frames, enough for the 21 frames of a 0.35 s closing animation.
        game.Step(Frames(0.4));
        EXPECT_TRUE(pool->IsInFreeSet(item));
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(UISystemTest, InfoPopUpWithoutCallbackClosesOnAnyButtonAndResetsForTheNextUse)
{
    for (const char* name : {"UI_InfoPopUp", "UI_ConfirmMenu"}) // as the pool hands them out
    {
        GameObject* bare = pool->GetItemFromPool(GameTags::UI, name);
        ASSERT_NE(bare, nullptr) << name;
        EXPECT_FALSE(bare->GetComponent<UIPopUpHelper>()->OptionalIcon->IsEnabled()) << name << ": a blank icon box";
        pool->ReturnItemToPool(bare);
        game.Step(Frames(0.5));
    }
    ui->OpenInfoPopUp("Hello", "Gem");
    GameObject* item = ActiveItem("UI_InfoPopUp");
    ASSERT_NE(item, nullptr);
    auto* helper = item->GetComponent<UIPopUpHelper>();
    EXPECT_EQ(helper->OptionalIcon->texture, sprites->allSprites[1]->texture);
    EXPECT_TRUE(helper->OptionalIcon->IsEnabled());
    WaitOpen();
    TapAt({370, 300}); // the close button
    game.Step(Frames(0.5));
    EXPECT_TRUE(pool->IsInFreeSet(item));
    EXPECT_EQ(helper->InfoText->text, "");

    bool called = false;
    ui->OpenInfoPopUp("Again", "gem", [&](bool) { called = true; });
    // The pool hands out the same object again, so `helper` still points at the pop-up on screen
    // and shows whether the reset worked.
    EXPECT_EQ(ActiveItem("UI_InfoPopUp"), item);
    EXPECT_EQ(helper->PopUpTitle->text, "");
    EXPECT_EQ(helper->OptionalIcon->texture, sprites->allSprites[3]->texture) << "names are case-sensitive";
    helper->Ok();
    game.Step(Frames(0.5));
    EXPECT_TRUE(called);

    // No icon is named here, so the empty sprite is expected. Reading it through `helper` relies
    // on the pool reusing the same item once more.
    ui->OpenInfoPopUp("Third", [](bool) {});
    EXPECT_EQ(helper->PopUpTitle->text, "INFO") << "defaultTitle after a reset";
    EXPECT_EQ(helper->OptionalIcon->texture, sprites->GetEmptySprite()->texture);
}

TEST_F(UISystemTest, ConfirmMenuUsedDirectlyCallsItsClickCallbackOnce)
{
    GameObject* item = pool->GetItemFromPool(GameTags::UI, "UI_ConfirmMenu");
    std::vector<bool> answers;
    item->GetComponent<UIConfirmMenu>()->Init("UPGRADE", "Spend 100?", [&](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(item->GetComponent<UIConfirmMenu>()->MsgText->text, "Spend 100?");
    WaitOpen();
    TapAt({-190, -250});
    // One step is enough here, against two when UISystem opened the pop-up: the callback runs in
    // the frame that handles the release.
    game.Step();
    EXPECT_EQ(answers, std::vector<bool>{true}) << "no waiting: at once";
    game.Step(Frames(0.5));
    EXPECT_TRUE(pool->IsInFreeSet(item));
}

TEST_F(UISystemTest, LoadingDisplayShownTwiceLeavesOne)
{
    ui->ShowGenericLoading();
    game.Step(5);
    ui->ShowGenericLoading();
    game.Step(Frames(0.5));
    int active = 0;
    for (auto& ref : pool->poolItemReferences)
    {
        // The && chain binds tighter than ?:, so the whole condition adds 1 or 0 for each item.
        active += ref && ref->GetName() == "UI_GenericLoadingDisplay" && ref->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 1);
    ui->CloseGenericLoading();
    game.Step(Frames(0.5));
    EXPECT_EQ(ActiveItem("UI_GenericLoadingDisplay"), nullptr);
}

TEST_F(UISystemTest, SpritesByExactNameWithEmptyFallbackAndCountryFlags)
{
    EXPECT_EQ(sprites->GetUIIconFor("Gem")->name, "Gem");
    EXPECT_EQ(sprites->GetUIIconFor("GEM")->name, "EmptyIcon");
    ASSERT_EQ(sprites->countryIcons.size(), 2u);
    EXPECT_EQ(sprites->countryIcons[0]->name, "CountryFlags_FR");
    EXPECT_EQ(sprites->countryIcons[1]->name, "CountryFlags_DE");
    EXPECT_NE(sprites->GetRandomCountryIcon()->name.find("CountryFlags"), std::string::npos);
    sprites->allSprites.erase(sprites->allSprites.begin());
    EXPECT_EQ(sprites->GetUIIconFor("nothing"), nullptr) << "no EmptyIcon: no icon";
    // allSprites still holds both flags here, so a null result shows that the random pick depends
    // on countryIcons.
    sprites->countryIcons.clear();
    EXPECT_EQ(sprites->GetRandomCountryIcon(), nullptr);
}

TEST_F(UISystemTest, MissingNotificationItemDoesNotStallTheQueue)
{
    // With its pool entry gone, the middle notification cannot be made. No frame is stepped before
    // the check, so LOST has to be dropped and SHOWN started within the two calls.
    pool->itemPool["UI"].erase("UI_InfoNotificationMiddle");
    ui->ShowGenericUINotification("LOST", Loc::Middle);
    ui->ShowGenericUINotification("SHOWN", Loc::Top);
    EXPECT_EQ(Shown(), "SHOWN");
}
