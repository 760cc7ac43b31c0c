// The engine's one rule for programmer errors (a call its own contract forbids: no service
// running, a second instance of a one-of-a-kind service): a debug build stops at the failed
// check; a release build logs it once per place in the code and the caller goes on with a safe
// value. Trouble in the data (a bad file, a missing asset) is not a programmer error: it logs.
#pragma once

#include <atomic>

namespace engine::detail
{
/// Reports a failed ENGINE_CHECK: aborts in a debug build; in a release build logs one error
/// line the first time `reported` is seen unset, and returns false.
bool CheckFailed(const char* condition, const char* message, const char* file, int line, std::atomic<bool>& reported);
} // namespace engine::detail

/// True when `condition` holds; otherwise the failure is reported as a programmer error (see
/// above) and the expression is false, so the caller can take its safe path:
/// `if (!ENGINE_CHECK(p != nullptr, "no tween service is running")) return {};`
#define ENGINE_CHECK(condition, message)                                                                               \
    (static_cast<bool>(condition) || ::engine::detail::CheckFailed(#condition, message, __FILE__, __LINE__,            \
                                                                   []() -> std::atomic<bool>&                          \
                                                                   {                                                   \
                                                                       static std::atomic<bool> reported{false};       \
                                                                       return reported;                                \
                                                                   }()))
