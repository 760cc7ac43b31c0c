// The offline reward screen ("UI_OfflineGemsRewardMenu"): what was earned while away, a collect
// button that plays the reward burst ("UI_VirtualCurrencyReward") and runs the opener's callback
// once, then closes. It pays nothing itself: the opener's callback does. No flow of the game opens
// it (the debug menu can).
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <cstdint>
#include <functional>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UIGemFragments;

class UIOfflineGemsRewardMenu : public engine::Component, public IResetToDefaults
{
public:
    engine::Ref<engine::ui::Text> GemsEarnedText;
    engine::Ref<engine::ui::Text> AfterCollectAmtDisplayText;
    engine::Ref<engine::ui::Image> VCImg;
    engine::Ref<UIGemFragments> GemsFragmentsScript;
    engine::Ref<engine::GameObject> CollectObj;
    engine::Ref<engine::GameObject> AfterAmtObj;
    std::int32_t rewardAmt = 0;
    std::function<void()> onCollect;

    /// Shows `gemsEarned` ("+N" after collecting, "-" for a negative amount) and keeps the callback.
    void Initialize(std::int32_t gemsEarned, std::function<void()> callbackOnCollect);
    /// Ready for the next opening (no callback kept).
    void ResetToDefaults() override;
    /// The collect button (acts once per opening): the burst, then the callback, then the menu closes.
    void CollectReward();
    /// Returns the menu to the pool (once).
    void CloseMenu();

private:
    void Collected();
    bool m_collected = false;
    bool m_closing = false;
};
