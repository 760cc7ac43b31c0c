// Test support for sanitizer builds: Mesa's GL drivers keep per-process allocations that they
// never free, and SDL unloads the drivers at shutdown, which leaves those allocations looking
// leaked from an unknown module. KeepGlDriversLoaded() pins every loaded driver library so the
// suppressions in mesa-leaks.supp (built into the test programs) can match them by name.
#pragma once

namespace engine::test
{
/// Keeps the GL/EGL driver libraries of this process loaded until exit. Call after a GL context exists.
void KeepGlDriversLoaded();
} // namespace engine::test
