// One upgrade button of the main menu: shows the upgrade's label, its level, its next price or
// "MAX", and whether it can be bought (the upgrade's colour and an effect when affordable, grey
// otherwise), and buys one level through the incremental manager when pressed while affordable.
// When it cannot be bought and a rewarded video is available it offers a free level for watching
// one. All it shows is read from the incremental manager and the cash balance at each refresh.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenService.h"
#include "game/framework/UpgradeType.h"

namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

class UIUpgradeButton : public engine::Component
{
public:
    /// Raised by OnClickTab with the button's type; every enabled button refreshes.
    static inline engine::Event<UpgradeType> onUpgradeTabSelected;
    /// Delay before the other buttons refresh after a purchase, seconds.
    static constexpr float kOtherRefreshDelaySeconds = 0.25f;
    /// Seconds from a watched video to its free level.
    static constexpr float kFreeUpgradeDelaySeconds = 0.5f;
    /// The picture's colour while the upgrade cannot be bought.
    static inline const engine::Color kUnavailableColor{0.5f, 0.5f, 0.5f, 1.0f};

    /// The upgrade this button sells.
    UpgradeType Type = UpgradeType::CharactersStart;
    /// The upgrade's label.
    engine::Ref<engine::ui::Text> TitleText;
    /// The current upgrade level (may be absent).
    engine::Ref<engine::ui::Text> SecTitleText;
    /// The next level's price, or "MAX".
    engine::Ref<engine::ui::Text> UpgradeAmtText;
    /// The press target; interactable only while the upgrade can be bought.
    engine::Ref<engine::ui::Button> UpgradeBtn;
    /// Tinted with the upgrade's colour or grey.
    engine::Ref<engine::ui::Image> UpgradeBtnImg;
    /// Shown while the upgrade is affordable (may be absent).
    engine::Ref<engine::GameObject> AvailableFX;
    /// The price presentation (may be absent).
    engine::Ref<engine::GameObject> DefaultOption;
    /// The free-level-for-a-video presentation (may be absent).
    engine::Ref<engine::GameObject> RVOption;
    /// The currency icon beside the price, hidden beside "MAX" (may be absent).
    engine::Ref<engine::GameObject> CostIcon;

    /// Shows the upgrade's label, price or "MAX", and whether it can be bought now.
    void Refresh();
    /// The press: buys one level when affordable (then refreshes); otherwise, with a rewarded video
    /// available, asks whether to watch one for a free level; otherwise nothing.
    void OnClickUpgrade();
    /// Raises onUpgradeTabSelected with Type.
    void OnClickTab();

    void OnEnable() override;
    void OnDisable() override;

private:
    void IncrementalManager_onUpgradeType(UpgradeType type);
    void OfferFreeUpgrade();
    void FreeUpgradeAnswered(bool yes);

    engine::Connection m_tabSelected;
    engine::Connection m_upgraded;
    engine::Connection m_balance;
    engine::Tween m_delayedRefresh;
};
