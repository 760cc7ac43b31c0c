// A 2D point with float coordinates, as QAV_Utilities::GetPointsOnACircle hands them out.
// A plain value with no behaviour of its own.
#pragma once

class QAV_Point
{
public:
    /// Horizontal coordinate.
    float x = 0.0f;
    /// Vertical coordinate.
    float y = 0.0f;

    /// The origin.
    QAV_Point() = default;
    /// The point (`px`, `py`).
    QAV_Point(float px, float py) : x(px), y(py) {}
    bool operator==(const QAV_Point&) const = default;
};
