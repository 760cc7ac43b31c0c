// A character look that loads a named model from the pool under an anchor and forwards the
// model's animation calls; kept for skins and kicks, which nothing in play uses yet. BodyPart is
// the stored form of one ragdoll part.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/IInitCallBack.h"

#include <string>

namespace engine
{
class GameObject;
class SkinnedMeshRenderer;
class Rigidbody;
} // namespace engine
class CharacterModel;

/// One ragdoll part as stored: its body, joint and rest pose (no behaviour).
struct BodyPart
{
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::GameObject> _cj;
    engine::Vector3 _initPos{0.0f};
    engine::Quaternion _initRot{1.0f, 0.0f, 0.0f, 0.0f};
};

class CharacterVisual : public engine::Component, public IResetToDefaults
{
public:
    int m_TagId = 0; ///< not read
    /// Where the model is attached (set on the template).
    engine::Ref<engine::GameObject> m_CharacterModelParent;
    engine::Ref<engine::GameObject> m_VisualModel;
    engine::Ref<CharacterModel> m_CharacterModel;
    engine::Ref<engine::SkinnedMeshRenderer> m_SkinnedMeshRenderer;

    /// Anchor at zero, the model loaded, its renderer and CharacterModel found.
    void Init(const std::string& _ModelName);
    /// Takes `_ModelName` (pool group Character) and attaches it under the anchor.
    void LoadVisual(const std::string& _ModelName);
    /// Gives the model back to the pool.
    void ResetVisual();
    /// Lifts the anchor to 1.5 over 1 s (ease-out cubic, unscaled time).
    void OnPlayerStartKick();
    /// Leaves the model in the world where it is.
    void OnPlayerKick();
    /// Attaches the pooled effect `_Name` of group `_Tag` under the model.
    void ProcessPowerUpFX(const std::string& _Tag, const std::string& _Name);
    /// Scales the model to `_ScaleValue` over `_Time` s (ease-out sine, unscaled time).
    void ScaleVisualModel(engine::Vector3 _ScaleValue, float _Time);
    void CancelVisualModelTweens();
    void SetCharacterAnimSpeed(float _Speed);
    void SetCharacterFall(bool _Falling);
    void SetCharacterSadIdle();
    void EnableCharacter();
    void ResetCharacter();
    /// The pool's reset: a loaded model goes back and is forgotten.
    void ResetToDefaults() override;

private:
    engine::Transform& Anchor() const;
};
