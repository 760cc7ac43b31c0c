// What the run generator knows of a platform built around a main spline: its number in the run,
// its spline and the next one, its length, and how it is initialised (SplinePlatformDetails).
#pragma once

#include "game/content/PlatformType.h"

#include <cstdint>

namespace engine
{
class GameObject;
} // namespace engine
class SplineHelper;

/// What the generator hands a platform when it places it.
struct SplinePlatformDetails
{
    std::int32_t platformNumber = 0;
    PlatformType platformType = PlatformType::Normal;
    SplineHelper* prevSpline = nullptr;
    bool setDirty = false;
    bool generateGate = false;
    bool dontReturnToPool = false;
};

class ISplinePlatform
{
public:
    virtual ~ISplinePlatform() = default;
    virtual std::int32_t GetPlatformNumber() const = 0;
    virtual SplineHelper* GetMainSpline() const = 0;
    virtual SplineHelper* GetNextSpline() const = 0;
    virtual void SetNextSplne(SplineHelper* next) = 0;
    virtual engine::GameObject* GetPlatformObject() = 0;
    virtual float GetZOffsetFromPlayer() const = 0;
    virtual void Initialize(const SplinePlatformDetails& details) = 0;
    virtual float GetLength() const = 0;
};
