// The four operations a gate performs on the crowd.
#pragma once

/// What a gate does to the crowd that walks through it.
enum class GateType
{
    Addition = 1,
    Multiplication = 2,
    Subtraction = 3,
    Division = 4
};
