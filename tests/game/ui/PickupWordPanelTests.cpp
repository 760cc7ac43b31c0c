// The bonus word's screens on the booted game: the word list starting again (saved), the panel
// spelling this level's letters and closing itself, a complete word collected once with its
// statistic, the next word saved and 10 gems a letter given, and the banner's text and fill.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/records/PickupWordsData.h"
#include "game/session/GameManager.h"
#include "game/session/PickupWordProgress.h"
#include "game/ui/play/UIPickupWordProcessor.h"
#include "game/ui/play/UIPickupWordProcessorBasic.h"
#include "game/ui/play/UIPickupWordProcessorLauncher.h"
#include "game/ui/play/UIPickupWordProcessorScreens.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace
{
void SetWords(int current, int lastPicked, int lastCompleted)
{
    auto data = std::make_shared<PickupWordsData>();
    data->currentWordIndex = current;
    data->lastPickedLetterIndex = lastPicked;
    data->lastCompletedWordIndex = lastCompleted;
    GameDataManager::Instance()->SetPickUpWordsData(data);
}

bool Returned(UIPickupWordProcessor& panel) { return ObjectPool::Instance()->IsInFreeSet(&panel.GetGameObject()); }

const PickupWordsData& Saved() { return *GameDataManager::Instance()->GetPickupWordsData(); }

UIPickupWordProcessor* OpenPanel()
{
    GameObject* go = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, PickupWordScreens::kPanelName);
    auto* panel = go ? go->GetComponent<UIPickupWordProcessor>() : nullptr;
    if (panel)
    {
        panel->Initialize();
    }
    return panel;
}

class PickupWordPanel : public ::testing::Test
{
protected:
    testing_support::TempDir dir;
    std::unique_ptr<GameHarness> game;

    void SetUp() override
    {
        HarnessOptions o;
        o.dataDir = dir.Path();
        game = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(game->BootToMainLevel());
        GameManager::Instance()->PickupWordsList = {"BONUS", "GO"};
    }
};
} // namespace

TEST_F(PickupWordPanel, AnIndexPastTheListStartsAgainFreshAndIsSaved)
{
    // clang-format off
    struct Case { int current, lastPicked, lastCompleted; const char* word; };
    const Case cases[] = {
        {1, -1, 0, "GO"},     // in range: unchanged
        {2, -1, 1, "BONUS"},  // every word collected: back to the first, nothing of it complete
        {-3, 2, -1, "BONUS"}, // an index no save could mean
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SetWords(c.current, c.lastPicked, c.lastCompleted);
        EXPECT_EQ(GameManager::Instance()->GetCurrentPickupWord(), c.word) << c.current;
        const bool wrapped = c.current != 1;
        EXPECT_EQ(Saved().currentWordIndex, wrapped ? 0 : c.current);
        EXPECT_EQ(Saved().lastCompletedWordIndex, wrapped ? -1 : c.lastCompleted);
        EXPECT_FALSE(PickupWordProgress::IsComplete(Saved()));
    }
    // A one-word list: collecting it wraps to the same word, which must be spelled again.
    GameManager::Instance()->PickupWordsList = {"BONUS"};
    SetWords(1, -1, 0);
    EXPECT_EQ(GameManager::Instance()->GetCurrentPickupWord(), "BONUS");
    EXPECT_FALSE(PickupWordProgress::IsComplete(Saved()));
    // Restarting keeps it.
    game.reset();
    HarnessOptions o;
    o.dataDir = dir.Path();
    game = std::make_unique<GameHarness>(o);
    ASSERT_TRUE(game->BootToMainLevel());
    EXPECT_EQ(Saved().currentWordIndex, 0);
    EXPECT_EQ(Saved().lastCompletedWordIndex, -1);
}

TEST_F(PickupWordPanel, ThisLevelsLettersAreSpelledOneByOneAndThePanelCloses)
{
    SetWords(0, 2, -1); // B, O, N picked: N and the two before it this level
    GameManager::Instance()->sessionPickupLetterIndices = {1, 2};
    UIPickupWordProcessor* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->WordText->text, "<color=lime>B</color>ONUS"); // the letters before this level's
    EXPECT_FLOAT_EQ(panel->RewardFillImage->GetFillAmount(), 0.2f);
    EXPECT_EQ(panel->RewardAmtText->text, "50");
    game->Step(61); // 1 s
    EXPECT_EQ(panel->WordText->text, "<color=lime>BO</color>NUS");
    game->Step(15);
    EXPECT_EQ(panel->WordText->text, "<color=lime>BON</color>US");
    EXPECT_FLOAT_EQ(panel->RewardFillImage->GetFillAmount(), 0.6f);
    EXPECT_FALSE(panel->IsRewardReady());
    panel->CollectReward(); // not complete: nothing
    EXPECT_EQ(Saved().currentWordIndex, 0);
    game->Step(90 + 30); // 0.25 + 1.25 s, then the closing animation
    EXPECT_TRUE(Returned(*panel));
}

TEST_F(PickupWordPanel, ACompleteWordIsCollectedOnceForTenGemsALetter)
{
    SetWords(0, 4, 0);
    const int before = GameStatistics::Instance()->GetStatValue("STAT_WORDS_COLLECTED");
    UIPickupWordProcessor* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    panel->CollectReward(); // before the word is spelled out the tap does nothing
    EXPECT_EQ(Saved().currentWordIndex, 0);
    game->Step(60 + 5 * 15 + 2);
    EXPECT_EQ(panel->WordText->text, "<color=lime>BONUS</color>");
    EXPECT_FLOAT_EQ(panel->RewardFillImage->GetFillAmount(), 1.0f);
    ASSERT_TRUE(panel->IsRewardReady());
    EXPECT_TRUE(panel->RewardReadyShineFX->ActiveSelf());
    game->Step(125);
    EXPECT_TRUE(panel->FingerTapHintObj->ActiveSelf());

    panel->CollectReward();
    panel->CollectReward(); // a second tap pays nothing more
    EXPECT_FALSE(panel->FingerTapHintObj->ActiveSelf());
    EXPECT_EQ(Saved().currentWordIndex, 1);
    EXPECT_EQ(Saved().lastPickedLetterIndex, -1);
    EXPECT_EQ(GameStatistics::Instance()->GetStatValue("STAT_WORDS_COLLECTED"), before + 1);
    EXPECT_EQ(panel->GemsGainedText->text, "+50");
    EXPECT_TRUE(panel->GemsGainedObject->ActiveSelf());
    EXPECT_FALSE(panel->RewardObj->ActiveSelf());
    game->Step(90 + 30); // the gems are given after 1.5 s and the panel closes
    EXPECT_TRUE(Returned(*panel));
    EXPECT_EQ(GameManager::Instance()->GetCurrentPickupWord(), "GO");
}

TEST_F(PickupWordPanel, TheBannerShowsThePickedLettersAndTheLauncherOpensOnlyOnProgress)
{
    SetWords(0, 1, -1);
    GameObject* go = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, PickupWordScreens::kBannerName);
    auto* banner = go ? go->GetComponent<UIPickupWordProcessorBasic>() : nullptr;
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->WordText->text, "<color=#00D60AFF>BO</color>NUS");
    EXPECT_FLOAT_EQ(banner->RewardFillImage->GetFillAmount(), 0.4f);

    auto* launcher = FindObjectOfType<UIPickupWordProcessorLauncher>();
    ASSERT_NE(launcher, nullptr);
    GameManager::Instance()->sessionPickupLetterIndices.clear();
    EXPECT_EQ(launcher->OpenPanelIfProgressed(), nullptr); // no letter this level, word not complete
    GameManager::Instance()->sessionPickupLetterIndices = {1};
    EXPECT_NE(launcher->OpenPanelIfProgressed(), nullptr);
}
