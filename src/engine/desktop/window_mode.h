#pragma once
// Full screen on the desktop: F11 or Alt+Enter switches between the window and desktop
// full screen (the screen's own mode, no change of resolution), and the choice is kept in
// the desktop settings for the next run.
#include <filesystem>

struct SDL_Window;
struct SDL_KeyboardEvent;

namespace engine {


// F11, or Alt with Return or the keypad's Enter (a held key repeats it: switch only on the
// first press).
bool isFullscreenKey(const SDL_KeyboardEvent& key);

bool isFullscreen(SDL_Window* window);
void setFullscreen(SDL_Window* window, bool fullscreen);
class DesktopSettingsKeeper;

// Switches, and remembers the new choice in the desktop settings.
void toggleFullscreen(SDL_Window* window, DesktopSettingsKeeper& settings);

}  // namespace engine
