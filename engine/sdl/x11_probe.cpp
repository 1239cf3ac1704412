/*
 * Gets the window's X11 connection from SDL and asks the server for three extensions by name;
 * finding one, or failing at a step on the way, answers false, so true needs all three absent.
 */
#include "engine/sdl/x11_probe.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>
#include <initializer_list>

namespace engine {

bool X11WithoutHardwareGl(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    // SDL reads this version to learn the struct's layout, so it must be set before the call.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
    // libX11 is SDL's, loaded at run time; the function is looked up the same way.
    using Query = int (*)(Display*, const char*, int*, int*, int*);
    void* symbol = dlsym(RTLD_DEFAULT, "XQueryExtension");
    if (!symbol) return false;
    Query query;
    std::memcpy(&query, &symbol, sizeof query);
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query(wm.info.x11.display, extension, &opcode, &event, &error)) return false;
    }
    return true;
#else
    (void)window;
    return false;
#endif
}

}  // namespace engine
