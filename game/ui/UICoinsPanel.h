// The part every coins panel shares: shows the title and the amount it is given, and runs the
// details' completion callback when its opening timer ends (1.75 s after Init). Returned to the
// pool, it hides both labels until the next Init; disabled, it cancels its timer. The amount is
// only shown: paying it is the caller's business.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"
#include "game/session/SessionDetails.h"

namespace engine::ui
{
class Text;
}

class UICoinsPanel : public engine::Component, public IResetToDefaults
{
public:
    /// Seconds from Init to the end of the opening timer.
    static constexpr float kOpeningSeconds = 1.75f;

    /// The title line and the amount line.
    engine::Ref<engine::ui::Text> ScoreText;
    engine::Ref<engine::ui::Text> CoinsText;
    /// The details shown now.
    CoinDetails cd;

    /// Shows `details` and starts the opening timer, which runs details.onAnimCompleteCB when it
    /// ends. `ShowRV` would allow the rewarded-video offer, which this platform never has.
    void Init(const CoinDetails& details, bool ShowRV);
    /// Hides both labels.
    void ResetToDefaults() override;

    void OnDisable() override;

private:
    void OpeningTimerEnded();
};
