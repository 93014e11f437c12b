#pragma once

struct SDL_Window;
struct SDL_Rect;

namespace engine {

// Fullscreen on an X server where no window manager runs (a bare Xvfb, a kiosk). There a fullscreen
// request is a message to a manager that nobody answers: the window keeps its size while SDL counts
// it as covering the screen, so the picture is laid out for a size it does not have. Without a
// manager a window's own move and resize take effect at once, so the window places itself, as a
// manager would have. Anywhere else (a manager, another video driver) these do nothing.
namespace UnmanagedFullscreen {

// True when `window` is an X11 window and no window manager runs on its display.
bool Applies(SDL_Window* window);
// Moves and resizes the window to `area` (window points) at once.
void Place(SDL_Window* window, const SDL_Rect& area);

}  // namespace UnmanagedFullscreen
}  // namespace engine
