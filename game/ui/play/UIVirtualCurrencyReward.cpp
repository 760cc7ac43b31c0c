/*
 * Runs one reward display from set-up to its return to the pool. InitializeFor dresses the
 * widgets, calls the callback, reads the balance and only then starts the Burst routine. Burst
 * runs two things side by side: a tween that counts the balance text up, and a loop that sends out
 * the icons. The end of Burst and a tap both go through ReturnObj, where m_returning lets one
 * return through per opening.
 */
#include "game/ui/play/UIVirtualCurrencyReward.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/VirtualStorage.h"
#include "game/ui/play/UICoinDynamic.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

void UIVirtualCurrencyReward::Initialize(std::int32_t amt, std::function<void()> onComplete)
{
    InitializeFor("Cash", amt, std::move(onComplete));
}

void UIVirtualCurrencyReward::InitializeFor(std::string_view currency, std::int32_t amt,
                                            std::function<void()> onComplete)
{
    // Pooled screens are used again, so each opening has to re-arm ReturnObj.
    m_returning = false;
    // The name is matched exactly and anything else becomes "Cash"; the result picks the icon and
    // is also the key for the balance lookup below.
    m_currency = currency == "Gems" ? "Gems" : "Cash";
    const std::shared_ptr<Texture> icon = m_currency == "Gems" ? GemIcon : CashIcon;
    for (const Ref<ui::Image>& image : {AmountIcon, BalanceIcon})
    {
        if (image && icon)
        {
            image->texture = icon;
        }
    }
    if (canvas)
    {
        canvas->worldCamera = Camera::main();
    }
    if (BurstFX)
    {
        BurstFX->SetActive(false); // replays from its start
        BurstFX->SetActive(true);
    }
    if (AmountText)
    {
        AmountText->text = "+" + std::to_string(amt);
    }
    onCompleteCallback = std::move(onComplete);
    if (onCompleteCallback)
    {
        // Calls a copy, because a callback that initializes this screen again would replace the
        // member while it is still running.
        std::function<void()> callback = onCompleteCallback;
        callback();
    }
    // Whoever granted the reward has paid it by now: the balance counts up to it as icons land.
    // (A currency the storage does not hold reads 0; the count never starts below 0.)
    const std::int64_t balance = QAVVirtualStorage::VirtualStorage::GetItemBalance(m_currency);
    StopRoutine(m_burst); // a burst started again replaces the running one (which would return the screen)
    // With a balance of 250 after a grant of 100 the count runs from 150 to 250. With a balance of
    // 30 and the same grant the start would be -70, so it is raised to 0.
    m_burst = StartRoutine(Burst(std::max<std::int64_t>(0, balance - amt), balance, icon));
}

Routine UIVirtualCurrencyReward::Burst(std::int64_t fromBalance, std::int64_t toBalance, std::shared_ptr<Texture> icon)
{
    // Stops the count of an earlier burst, which would otherwise keep writing its own numbers into
    // the same text.
    TweenService::KillTweensOf(this);
    if (BalanceText)
    {
        BalanceText->text = std::to_string(fromBalance);
    }
    const Vector2 start =
        AmountText ? UICoinDynamic::PointOn(GetGameObject(), AmountText->GetGameObject()) : Vector2(0, 0);
    const Vector2 target =
        BalanceText ? UICoinDynamic::PointOn(GetGameObject(), BalanceText->GetGameObject()) : Vector2(0, 800);
    Ref<ui::Text> balance = BalanceText;
    // The delay holds the old balance on screen for the shortest flight time, so the number does
    // not move before an icon can have arrived.
    TweenService::Value(static_cast<float>(fromBalance), static_cast<float>(toBalance), 1.0f,
                        [balance](float v)
                        {
                            if (balance)
                            {
                                balance->text = std::to_string(static_cast<std::int64_t>(std::trunc(v)));
                            }
                        })
        .SetDelay(UICoinDynamic::kMinFlightSeconds)
        .SetTarget(this)
        .OnComplete(
            [balance, toBalance]
            {
                if (balance)
                {
                    // The tween counts in floats, which hold every whole number only up to
                    // 16,777,216, so the exact integer is written at the end.
                    balance->text = std::to_string(toBalance);
                }
            });
    m_iconsToGo = kBurstIcons;
    while (m_iconsToGo > 0)
    {
        const Vector2 offset(static_cast<float>(Random::Range(-200, 200)), static_cast<float>(Random::Range(-10, 10)));
        UICoinDynamic::Spawn(GetGameObject(), start + offset, Random::Range(1.0f, 1.25f), target, icon);
        --m_iconsToGo;
        // Thirty gaps of at most 0.05 s spread the departures over no more than about 1.5 s.
        co_await WaitForSeconds{Random::Range(0.0f, 0.05f)};
    }
    // Counted from the last departure: the longest flight can finish, and the final balance then
    // stays readable for kLingerSeconds.
    co_await WaitForSeconds{UICoinDynamic::kMaxFlightSeconds + kLingerSeconds};
    ReturnObj();
}

void UIVirtualCurrencyReward::ReturnObj()
{
    if (m_returning)
    {
        return;
    }
    m_returning = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}

void UIVirtualCurrencyReward::OnDisable()
{
    // Makes the spawn loop's condition false, so no further icons leave once the screen is
    // disabled.
    m_iconsToGo = 0;
    TweenService::KillTweensOf(this);
}
