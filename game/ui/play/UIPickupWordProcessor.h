// The bonus-word panel ("UI_PickupWord") shown after a level: it spells out the letters picked
// in this level one by one (green, with a thud and the reward bar filling) and closes itself; when
// the word is complete it spells the whole word, shines and waits for the tap that collects the
// reward: the next word is saved, the word statistic counted and 10 gems a letter given.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/framework/IInitCallBack.h"
#include "game/progress/records/PickupWordsData.h"

#include <string>

namespace engine
{
class ParticleSystem;
class Transform;
namespace ui
{
class Canvas;
class Image;
class Text;
} // namespace ui
} // namespace engine
class UIGemFragments;

class UIPickupWordProcessor : public engine::Component, public IInitialize
{
public:
    static constexpr const char* kPickedColor = "<color=lime>";
    /// Seconds before the letters start, between letters, and before a panel without a complete word closes.
    static constexpr float kStartWait = 1.0f;
    static constexpr float kLetterWait = 0.25f;
    static constexpr float kCloseWait = 1.25f;
    /// Seconds from the tap to the gems being given, and of the tap hint's delay.
    static constexpr float kGiftDelay = 1.5f;
    static constexpr float kTapHintDelay = 2.0f;

    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Text> WordText;
    /// Filled 0..1 by the share of letters picked.
    engine::Ref<engine::ui::Image> RewardFillImage;
    engine::Ref<engine::ui::Text> RewardAmtText;
    engine::Ref<engine::GameObject> RewardReadyShineFX;
    engine::Ref<engine::GameObject> RewardObj;
    /// Optional: the gems flying to VCImg; without it the panel closes when the gems are given.
    engine::Ref<UIGemFragments> GemsFragmentsScript;
    engine::Ref<engine::Transform> VCImg;
    engine::Ref<engine::GameObject> GemsGainedObject;
    engine::Ref<engine::ui::Text> GemsGainedText;
    /// Optional effects.
    engine::Ref<engine::ParticleSystem> StarsFX;
    engine::Ref<engine::ParticleSystem> BurstFX;
    engine::Ref<engine::GameObject> FingerTapHintObj;
    engine::Ref<engine::GameObject> WatchAdFor2XObj;

    PickupWordsData pwd;
    std::string currPickupWord;

    /// Opens on the saved progress and starts spelling.
    void Initialize() override;
    /// The tap on the ready reward; does nothing unless the word is complete (so a second tap pays nothing).
    void CollectReward();
    /// Returns the panel to the pool (once).
    void CloseMenu();
    /// True while the complete word waits for its tap.
    bool IsRewardReady() const { return m_rewardReady; }

private:
    engine::Routine ProcessWord();
    void ShowLetters(int k);
    bool m_rewardReady = false;
    bool m_closing = false;
};
