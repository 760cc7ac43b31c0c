// When the bonus-word screens appear: while enabled (on a manager object) it shows the word
// banner from the first letter picked in a level, refreshed at each letter, puts it away when the
// level ends, and opens the word panel after a won level in which letters were picked or whose
// word is complete.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class UIPickupWordProcessorLauncher : public engine::Component
{
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Shows (or refreshes) the banner.
    void ShowBanner();
    /// Returns the banner to the pool, if it is out.
    void HideBanner();
    /// Opens the panel when this level picked letters or the word is complete; the panel or null.
    engine::GameObject* OpenPanelIfProgressed();

private:
    engine::Ref<engine::GameObject> m_banner;
    engine::SubscriptionId m_letter = 0;
    engine::SubscriptionId m_finished = 0;
    engine::SubscriptionId m_ended = 0;
};
