// What an X11 display can do for drawing, asked of the X server without starting OpenGL.
#pragma once

#include <SDL.h>

namespace engine {

// True when `window` is on an X server that can only give a software OpenGL rasteriser: it has
// neither DRI2 nor DRI3 (Mesa's hardware drivers) nor NV-GLX (NVIDIA's). False when unsure, and
// on any other windowing system.
bool X11WithoutHardwareGl(SDL_Window* window);

}  // namespace engine
