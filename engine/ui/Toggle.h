// An on/off switch: a click while interactable flips isOn and raises onValueChanged; its check
// graphic is shown (alpha 1) while on and hidden (alpha 0) while off.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui
{

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    /// The check mark (may be null).
    Ref<Image> graphic;
    /// Raised with the new value whenever it changes through a click or SetIsOn(v, true).
    Event<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    /// Sets the value; raises onValueChanged only when it changes and `notify` is set.
    void SetIsOn(bool value, bool notify = true);

    void Awake() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowGraphic();
    bool m_isOn = false;
};

} // namespace engine::ui
