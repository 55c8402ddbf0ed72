/*
 * Opens a library and finds its functions through SDL, turning failures into error text.
 */
#include "engine/base/shared_library.h"

#include <SDL.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname), handle_(SDL_LoadObject(soname)) {
    if (!handle_) error_ = SDL_GetError();
}

void* SharedLibrary::address(const char* name) {
    // The load error is already kept; every lookup just yields null.
    if (!handle_) return nullptr;
    void* found = SDL_LoadFunction(handle_, name);
    if (!found && error_.empty()) error_ = soname_ + " has no " + name;
    return found;
}

}  // namespace engine
