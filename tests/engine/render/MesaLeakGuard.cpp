/*
 * Hands the leak checker its built-in suppression list, and walks the libraries loaded at the time
 * of the call to pin those whose path contains a driver name.
 */
#include "MesaLeakGuard.h"

#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <link.h>

extern "C" const char* __lsan_default_suppressions()
{
    // The contents of tests/engine/render/mesa-leaks.supp, generated at configure time.
    return
#include "mesa_leaks_supp.inc"
        ;
}

namespace engine::test
{

void KeepGlDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*)
        {
            const char* name = info->dlpi_name;
            if (name && *name)
            {
                for (const char* part : {"mesa", "_dri", "gallium", "glapi", "LLVM", "libEGL", "libGLX"})
                {
                    if (std::strstr(name, part))
                    {
                        // RTLD_NOLOAD only takes a handle on a library already present; it loads
                        // nothing new.
                        dlopen(name, RTLD_NOW | RTLD_NOLOAD); // one more reference, never released
                        break;
                    }
                }
            }
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
}

} // namespace engine::test
