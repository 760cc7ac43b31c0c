// A collect pop-up (no flow of the game opens it; reachable by its pool name): the earnings, and a
// doubling offer coloured violet when a rewarded video is available, grey otherwise. It collects
// once, by either button: a second press, or a press while the video plays, does nothing.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui
{
class Image;
class RawImage;
class Text;
} // namespace engine::ui

class UICollectPopUp : public engine::Component, public IInitialize
{
public:
    /// Seconds from a collect to the pop-up's return.
    static constexpr float kCloseAfterSeconds = 1.0f;

    engine::Ref<engine::GameObject> burstFX;
    engine::Ref<engine::GameObject> bestScoreFX;
    engine::Ref<engine::ui::Text> EarningsText;
    engine::Ref<engine::ui::Text> DoubleEarningsText;
    engine::Ref<engine::ui::Text> DoubleMoneyText;
    engine::Ref<engine::ui::Image> DoubleBG;
    engine::Ref<engine::ui::Image> DoubleBGShad;
    engine::Ref<engine::ui::RawImage> SSTex;
    std::int32_t doubleMult = 2;
    std::string doubleCol = "9044FFFF";
    std::string doubleColShad = "6F26C9FF";
    std::string disabledCol = "9F9F9FFF";
    std::string disabledColShad = "6B6B6BFF";
    bool collected = false;
    bool instantCB = false;
    std::function<void()> collectCB;
    std::int64_t totalEarnings = 0;

    void Initialize(std::int64_t earnings, bool isBest, std::function<void()> onCollectCB, bool instant);
    /// Opened by name alone: the session score, collected without a callback.
    void Initialize() override;
    /// Collects the earnings (once).
    void Collect();
    /// With a rewarded video: collects doubled once it is watched (once).
    void DoubleCollect();
    /// Does nothing.
    void OnClickShare() {}

    void OnDisable() override;

private:
    void DoCollect();

    bool m_videoPending = false;
};
