// The small initialisation interfaces that components implement: the ordered start-up calls
// IInitCallBack::Init on every manager; the pool calls IResetToDefaults when an item comes back.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

/// A manager that takes part in the ordered start-up: Init does its set-up, then calls `callBack`
/// exactly once when done (possibly in a later frame).
class IInitCallBack
{
public:
    virtual ~IInitCallBack() = default;
    virtual void Init(std::function<void()> callBack) = 0;
};

/// A screen that prepares itself when it is taken from the pool.
class IInitialize
{
public:
    virtual ~IInitialize() = default;
    virtual void Initialize() = 0;
};

/// Initialisation with named parameters of any type (declared for content that needs it).
class IInitializeWithParams
{
public:
    virtual ~IInitializeWithParams() = default;
    virtual void Initialize(const std::map<std::string, std::any>& paramsDict) = 0;
};

/// A pooled object that puts itself back into its freshly spawned state when returned.
class IResetToDefaults
{
public:
    virtual ~IResetToDefaults() = default;
    virtual void ResetToDefaults() = 0;
};
