/*
 * Recognises the full-screen keys and switches the window's mode through SDL. The current mode is
 * asked of SDL each time, so a toggle starts from what the window really shows.
 */
#include "engine/desktop/window_mode.h"

#include <SDL.h>

#include "engine/desktop/desktop_settings.h"

namespace engine {

bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_F11) return true;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    return alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER);
}

bool isFullscreen(SDL_Window* window) {
    // The flag is more than one bit and shares one with SDL_WINDOW_FULLSCREEN, so the whole mask
    // is compared.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void setFullscreen(SDL_Window* window, bool fullscreen) {
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void toggleFullscreen(SDL_Window* window, DesktopSettingsKeeper& settings) {
    const bool fullscreen = !isFullscreen(window);
    setFullscreen(window, fullscreen);
    settings.rememberFullscreen(fullscreen);  // the switch happens whether or not it can be kept
}

}  // namespace engine
