// A scoring platform of the generated runs: a body scaled to its details, an "X3" label on its
// front and pickup generators lifted onto it. The first "Player" body on it plays a heavy haptic;
// nothing else happens on entry.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{
class GameObject;
class MeshRenderer;
class TextLabel;
} // namespace engine

/// What a multiplier platform is built with.
struct MultiplierDetails
{
    float width = 1.0f;
    float height = 1.0f;
    float length = 1.0f;
    int multValue = 1;
    engine::Color platColor = engine::Color::White();
    bool isBonusPlatform = false;
};

/// Asset data of the same family (values only; no behaviour reads them).
struct MultiplierBlockData
{
    int Value = 1;
    float Scale = 1.0f;
    engine::Color mColor = engine::Color::White();
};

class MultiplierPlatform : public engine::Component
{
public:
    engine::Ref<engine::TextLabel> MultText;
    engine::Ref<engine::MeshRenderer> VisualMR;
    std::vector<engine::Ref<engine::GameObject>> PickupGens;
    MultiplierDetails _data;
    bool isEntered = false;

    /// Label, body size and colour, pickup generators lifted to the top.
    void Init(const MultiplierDetails& md);
    void OnTriggerEnter(engine::Collider& other) override;
};
