/*
 * Turns a failed check into an error line, then aborts in a debug build or returns false in a
 * release build.
 */
#include "engine/core/Check.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::detail
{

bool CheckFailed(const char* condition, const char* message, const char* file, int line, std::atomic<bool>& reported)
{
    const std::string text = std::string("Programmer error: ") + message + " (" + condition + " is false at " + file +
                             ":" + std::to_string(line) + ")";
#ifndef NDEBUG
    (void)reported; // a debug build stops at the first failure
    Log::Error(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
#else
    // The exchange reads and sets the flag in one step, so threads failing together log once.
    if (!reported.exchange(true))
    {
        Log::Error(text);
    }
    return false;
#endif
}

} // namespace engine::detail
