#pragma once

namespace engine {

class Engine;
class WindowPlatform;
struct WindowSettings;

// Runs the game in a window of `platform`: each frame takes the window's events as input, runs the
// engine for the real time passed and shows the picture. While the window has lost the focus the
// game stands still and is told so (OnApplicationFocus), and told again when it comes back. Sound
// and vibration go to the platform's devices for the run. Returns the process exit status.
int RunWindow(Engine& engine, WindowPlatform& platform, const WindowSettings& settings);

}  // namespace engine
