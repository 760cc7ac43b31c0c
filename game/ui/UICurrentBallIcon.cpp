/*
 * Subscribes to ball selections on enable and passes each id to a handler with an empty body, so a
 * selection has no effect here.
 */
#include "game/ui/UICurrentBallIcon.h"

#include "game/ui/UIBallSelector.h"

void UICurrentBallIcon::OnEnable()
{
    engine::Ref<UICurrentBallIcon> self(this);
    // Held as a member so OnDisable can end the subscription.
    m_selected = engine::Connection(UIBallSelector::onBallSelected,
                                    [self](const std::string& id)
                                    {
                                        if (self)
                                        {
                                            self->UIBallSelector_onBallSelected(id);
                                        }
                                    });
}

void UICurrentBallIcon::UIBallSelector_onBallSelected(const std::string&) {}
