/*
 * Attaches a named pooled model to an anchor and passes animation requests on to its
 * CharacterModel. Init has to run first, because it finds the renderer and the CharacterModel that
 * the forwarding methods rely on; until then those calls do nothing. The kick methods lift the
 * anchor and then detach the model, which stays referenced. ResetToDefaults gives the model back
 * and clears the references.
 */
#include "game/crowd/CharacterVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenService.h"
#include "game/crowd/CharacterModel.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"

using namespace engine;

// Falls back to this object's own transform, so callers get a usable anchor even when the template
// sets none.
Transform& CharacterVisual::Anchor() const
{
    return m_CharacterModelParent ? m_CharacterModelParent->GetTransform() : GetTransform();
}

void CharacterVisual::Init(const std::string& _ModelName)
{
    // OnPlayerStartKick leaves the anchor raised, so it is brought back before a model is
    // attached.
    Anchor().SetLocalPosition(Vector3(0.0f));
    LoadVisual(_ModelName);
    if (m_VisualModel)
    {
        // LoadVisual sets only m_VisualModel; these two references are filled here, so calling
        // LoadVisual alone does not update them.
        m_SkinnedMeshRenderer = m_VisualModel->GetComponentInChildren<SkinnedMeshRenderer>();
        m_CharacterModel = m_VisualModel->GetComponent<CharacterModel>();
    }
}

void CharacterVisual::LoadVisual(const std::string& _ModelName)
{
    GameObject* model = ObjectPool::Instance()->GetItemFromPool(GameTags::Character, _ModelName);
    if (model == nullptr)
    {
        return;
    }
    model->GetTransform().SetParent(&Anchor(), false);
    model->GetTransform().SetLocalPosition(Vector3(0.0f));
    model->GetTransform().SetLocalScale(Vector3(1.0f));
    model->GetTransform().SetEulerAngles(Vector3(0.0f));
    m_VisualModel = model;
}

void CharacterVisual::ResetVisual()
{
    if (m_VisualModel)
    {
        ObjectPool::Instance()->ReturnItemToPool(m_VisualModel.Get());
    }
}

void CharacterVisual::OnPlayerStartKick()
{
    // Axis 1 is y, so the anchor moves to local height 1.5 whatever height it starts from.
    Tweens::LocalMoveAxis(Anchor(), 1, 1.5f, 1.0f).SetEase(Ease::OutCubic).SetRealTime(true);
}

void CharacterVisual::OnPlayerKick()
{
    if (m_VisualModel)
    {
        // Passing true keeps the world pose while the parent is removed. m_VisualModel still
        // points to the model, so scaling, effects and the return to the pool keep working.
        m_VisualModel->GetTransform().SetParent(nullptr, true);
    }
}

void CharacterVisual::ProcessPowerUpFX(const std::string& _Tag, const std::string& _Name)
{
    GameObject* fx = ObjectPool::Instance()->GetItemFromPool(_Tag, _Name);
    if (fx == nullptr || !m_VisualModel)
    {
        return;
    }
    fx->GetTransform().SetParent(&m_VisualModel->GetTransform(), false);
    fx->GetTransform().SetLocalPosition(Vector3(0.0f));
    fx->GetTransform().SetLocalScale(Vector3(1.0f));
}

void CharacterVisual::ScaleVisualModel(Vector3 _ScaleValue, float _Time)
{
    if (m_VisualModel)
    {
        Tweens::Scale(m_VisualModel->GetTransform(), _ScaleValue, _Time).SetEase(Ease::OutSine).SetRealTime(true);
    }
}

void CharacterVisual::CancelVisualModelTweens()
{
    if (m_VisualModel)
    {
        // Tweens can be registered under the transform or under the object itself, so both targets
        // are cleared.
        Tweens::KillTweensOf(&m_VisualModel->GetTransform());
        Tweens::KillTweensOf(m_VisualModel.Get());
    }
}

void CharacterVisual::SetCharacterAnimSpeed(float _Speed)
{
    if (m_CharacterModel)
    {
        m_CharacterModel->SetAnimSpeed(_Speed);
    }
}

void CharacterVisual::SetCharacterFall(bool _Falling)
{
    if (m_CharacterModel)
    {
        m_CharacterModel->SetFall(_Falling);
    }
}

void CharacterVisual::SetCharacterSadIdle()
{
    if (m_CharacterModel)
    {
        m_CharacterModel->SadIdle();
    }
}

void CharacterVisual::EnableCharacter()
{
    if (m_CharacterModel)
    {
        m_CharacterModel->Enable();
    }
}

void CharacterVisual::ResetCharacter()
{
    if (m_CharacterModel)
    {
        m_CharacterModel->Reset();
    }
}

void CharacterVisual::ResetToDefaults()
{
    if (m_VisualModel)
    {
        ObjectPool::Instance()->ReturnItemToPool(m_VisualModel.Get());
        // Forgetting the model after its return keeps a second reset from returning it again, and
        // stops later calls from reaching a model that may have a new user.
        m_VisualModel = nullptr;
        m_CharacterModel = nullptr;
        m_SkinnedMeshRenderer = nullptr;
    }
}
