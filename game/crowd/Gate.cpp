/*
 * Shows an arithmetic operation on a panel and announces it when a player body enters. Init or
 * OnEnable refreshes the colour and the text, and the trigger raises onGateEntered with the
 * operation, leaving the crowd itself untouched.
 */
#include "game/crowd/Gate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/framework/GameTags.h"
#include "game/session/GameManager.h"

using namespace engine;

std::string Gate::SignFor(GateType type)
{
    switch (type)
    {
    case GateType::Addition: return "+";
    case GateType::Multiplication: return "X";
    case GateType::Subtraction: return "-";
    case GateType::Division: return "\xC3\xB7"; // ÷
    }
    return {};
}

void Gate::Awake() { gm = GameManager::Instance(); }

void Gate::Init(GateType gtype, int amt)
{
    m_Type = gtype;
    m_Amt = amt;
    ProcessMsgText();
}

void Gate::ProcessMsgText()
{
    // The colours come from the game manager found in Awake; without it the panel keeps its
    // colour, but the label is still written.
    if (VisualMR && gm)
    {
        const UIUXData& colors = gm->m_UIUXData;
        const Color* color = nullptr;
        switch (m_Type)
        {
        case GateType::Addition: color = &colors.AdditionColor; break;
        case GateType::Multiplication: color = &colors.MultiplicationColor; break;
        case GateType::Subtraction: color = &colors.SubtractionColor; break;
        case GateType::Division: color = &colors.DivisionColor; break;
        }
        if (color != nullptr)
        {
            VisualMR->GetMaterial().SetColor(*color);
        }
    }
    if (m_MsgText)
    {
        // Multiplication with an amount of 2 reads "X2".
        m_MsgText->SetText(SignFor(m_Type) + std::to_string(m_Amt));
    }
}

void Gate::OnEnable()
{
    m_entered = false;
    ProcessMsgText();
}

void Gate::OnTriggerEnter(Collider& other)
{
    if (m_entered || !other.CompareTag(Tags::GetTagFor(GameTags::Player)))
    {
        return;
    }
    // Set before the event is raised, so neither the bodies that follow nor a handler that causes
    // another contact can apply the gate twice.
    m_entered = true;
    Log::Info("Entered Gate");
    onGateEntered.Raise(m_Type, m_Amt, GetTransform().GetPosition());
}
