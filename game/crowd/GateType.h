// The four operations a gate applies to the crowd. There is no member for 0.
#pragma once

enum class GateType
{
    Addition = 1,
    Multiplication = 2,
    Subtraction = 3,
    Division = 4
};
