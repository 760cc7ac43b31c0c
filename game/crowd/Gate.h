// An arithmetic gate across the way: a panel showing its operator and number (+10, X2, -5, ÷2)
// in the operation's colour. The first "Player"-tagged body through it raises onGateEntered once;
// the crowd manager does the arithmetic. Re-enabling the gate (a new level) arms it again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/crowd/GateType.h"

#include <string>

namespace engine
{
class MeshRenderer;
class TextLabel;
} // namespace engine
class GameManager;

class Gate : public engine::Component
{
public:
    /// Raised once per gate passage: the type, the amount and the gate's world position.
    static inline engine::Event<GateType, int, engine::Vector3> onGateEntered;

    GateType m_Type = GateType::Addition;
    int m_Amt = 1;
    /// Shows the operator and the operand (set on the template).
    engine::Ref<engine::TextLabel> m_MsgText;
    /// The panel whose colour shows the operation (set on the template).
    engine::Ref<engine::MeshRenderer> VisualMR;
    /// Set by the first passage; cleared whenever the gate is enabled.
    bool m_entered = false;

    /// Sets the operation and refreshes the panel.
    void Init(GateType gtype, int amt);
    /// Panel colour of the type (in play) and the label text: the sign followed by the amount.
    void ProcessMsgText();
    /// "+", "X", "-", "÷", or "" for any other value.
    static std::string SignFor(GateType type);

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<GameManager> gm;
};
