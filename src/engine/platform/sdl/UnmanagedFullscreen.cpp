/*
 * Detects an X11 display without a window manager and moves and resizes a window there by direct
 * Xlib calls. Both functions go through X11Window, which refuses a null window or another video
 * driver; builds without X11 get versions that do nothing.
 */
#include "engine/platform/sdl/UnmanagedFullscreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <X11/Xatom.h>
#define UPDRAFT_X11_WINDOWS 1
#endif

namespace engine::UnmanagedFullscreen {

#ifdef UPDRAFT_X11_WINDOWS

namespace {

bool X11Window(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version from the struct to know its layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

// A manager that follows the freedesktop.org conventions (every current one) names its own window
// on the root window; fullscreen is one of the requests those conventions define.
bool Applies(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Window(window, info)) return false;
  Display* display = info.info.x11.display;
  // True asks for an existing atom without creating it: if no client ever made the name, no
  // manager can have set the property.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &after, &value);
  const bool managed = status == Success && type == XA_WINDOW && items == 1;
  // Xlib allocates the value, even for an empty property, and the caller frees it.
  if (value) XFree(value);
  return !managed;
}

void Place(SDL_Window* window, const SDL_Rect& area) {
  SDL_SysWMinfo info;
  if (!X11Window(window, info) || area.w <= 0 || area.h <= 0) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, area.x, area.y, static_cast<unsigned>(area.w),
                    static_cast<unsigned>(area.h));
  // Xlib queues requests; without the flush the move could wait until something else empties the
  // queue.
  XFlush(info.info.x11.display);
}

#else

bool Applies(SDL_Window*) { return false; }
void Place(SDL_Window*, const SDL_Rect&) {}

#endif

}  // namespace engine::UnmanagedFullscreen
