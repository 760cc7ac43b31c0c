// A collectible floating on the level: cash, a gem, a letter or a boost. It bobs while armed, is
// taken by the first character that touches it (once only, however many arrive together), raises
// `onPickup` with its kind, amount and position, and goes back to the pool.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/PickupType.h"
#include "game/session/PlayEvents.h"

#include <string>

namespace engine
{
class Collider;
class GameObject;
} // namespace engine

class Pickup : public engine::Component
{
public:
    /// Raised when a pickup is taken: its kind, amount and world position.
    static inline engine::Event<PickupType, int, engine::Vector3>& onPickup = PlayEvents::onPickup;

    static constexpr float maxAngleRotate = 30.0f;
    /// Bobbing: height = sin(kBobRate · t) · kBobHeight.
    static constexpr float kBobRate = 3.0f;
    static constexpr float kBobHeight = 0.016f * 12.0f;

    /// The child that bobs; the pickup's own object when not set.
    engine::Ref<engine::GameObject> pickupObj;
    PickupType _pickuptype = PickupType::Cash;
    int _amt = 1;
    bool _isCollected = false;
    engine::Vector3 _initPos{0.0f};
    bool _showText = false;

    /// Arms the pickup with its kind and amount; `showText` floats "+amount" when it is taken.
    void Initialize(PickupType ptype, int amt, bool showText);
    /// Floats `msg` above the pickup (the pooled "3DText", when there is one).
    void Show3DText(const std::string& msg, float fontSize, float yDelta);
    void ResetToDefaults() { _isCollected = false; }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
