// The text of a notification item. The icon and texture forms accept their picture and show
// only the text (the notification items carry no picture).
#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>

namespace engine
{
class Texture;
namespace ui
{
class Text;
}
} // namespace engine

class UIInfoNotification : public engine::Component
{
public:
    /// The notification's message label.
    engine::Ref<engine::ui::Text> infoText;

    /// Each form sets the text to `info` and nothing else.
    void Initialize(const std::string& info);
    void Initialize(const std::string& info, const std::string& iconName);
    void Initialize(const std::string& info, const std::shared_ptr<engine::Texture>& tex);
    /// Picture switches: the items have no picture, so these do nothing.
    void ShowImage() {}
    void HideImage() {}
    void ShowRawImage() {}
    void HideRawImage() {}
};
