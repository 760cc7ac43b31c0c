// The reward burst ("UI_VirtualCurrencyReward"), shown when currency is granted outside a level:
// the amount in big digits and thirty icons of its currency (cash unless gems are named) bursting
// from it into that currency's balance, which counts up to the new balance as they land; it then returns itself to the
// pool (a tap closes it early). It pays nothing: whoever grants the reward pays it, once, and the burst shows it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenService.h"
#include "game/ui/IVirtualCurrencyRewardScreen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class Texture;
}
namespace engine::ui
{
class Canvas;
class Image;
class Text;
} // namespace engine::ui

class UIVirtualCurrencyReward : public engine::Component, public IVirtualCurrencyRewardScreen
{
public:
    /// Icons in one burst, and the seconds from the last one's start to the screen's return.
    static constexpr int kBurstIcons = 30;
    static constexpr float kLingerSeconds = 1.0f;

    engine::Ref<engine::ui::Canvas> canvas;
    /// The burst behind the amount, replayed on each Initialize (may be absent).
    engine::Ref<engine::GameObject> BurstFX;
    /// "+amount" (may be absent).
    engine::Ref<engine::ui::Text> AmountText;
    /// The balance the icons fly into (may be absent).
    engine::Ref<engine::ui::Text> BalanceText;
    /// The currency's icon above the amount and in the balance (may be absent).
    engine::Ref<engine::ui::Image> AmountIcon;
    engine::Ref<engine::ui::Image> BalanceIcon;
    /// The icons of the two currencies (the flying icons show them too).
    std::shared_ptr<engine::Texture> CashIcon;
    std::shared_ptr<engine::Texture> GemIcon;
    std::function<void()> onCompleteCallback;

    /// Shows `amt` of cash, replays the burst and calls `onComplete` at once (if given).
    void Initialize(std::int32_t amt, std::function<void()> onComplete) override;
    /// The same for `amt` of `currency`: "Gems" shows gems and the gem balance, anything else cash.
    void InitializeFor(std::string_view currency, std::int32_t amt, std::function<void()> onComplete) override;
    /// The currency of the latest burst ("Cash" or "Gems").
    const std::string& Currency() const { return m_currency; }
    /// Returns the item to the pool (once per opening).
    void ReturnObj();

    /// Icons of the running burst still to leave (0 once all have left).
    int IconsToGo() const { return m_iconsToGo; }

    void OnDisable() override;

private:
    engine::Routine Burst(std::int64_t fromBalance, std::int64_t toBalance, std::shared_ptr<engine::Texture> icon);

    std::string m_currency = "Cash";
    engine::RoutineHandle m_burst;
    int m_iconsToGo = 0;
    bool m_returning = false;
};
