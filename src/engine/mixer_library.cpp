/*
 * Loads the mixer library at run time, so that its absence becomes an error text and a null
 * result. The first call to mixerLibrary() does the loading and looks up the functions; later
 * calls return the same outcome, a failure included.
 */
#include "mixer_library.h"

#include <SDL.h>

#include <mutex>

namespace engine {
namespace {

constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool lookUp(void* library, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    // Keeps the first missing name; later ones do not overwrite it.
    if (!function && error.empty()) error = std::string(kMixerSoname) + " has no " + name;
    return function != nullptr;
}

struct Loaded {
    MixerLibrary functions{};
    std::string error;
    bool ok = false;
};

Loaded load() {
    Loaded loaded;
    void* library = SDL_LoadObject(kMixerSoname);
    if (!library) {
        loaded.error = SDL_GetError();
        return loaded;
    }
    loaded.ok = true;
// lookUp stands before the && so that it still runs for the remaining names after one has failed.
#define BRIMBLE_MIXER_LOOKUP(name) \
    loaded.ok = lookUp(library, "Mix_" #name, loaded.functions.name, loaded.error) && loaded.ok;
    BRIMBLE_MIXER_FUNCTIONS(BRIMBLE_MIXER_LOOKUP)
#undef BRIMBLE_MIXER_LOOKUP
    // Never unloaded: sounds and the device may outlive any one user.
    return loaded;
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
    static const Loaded loaded = load();  // thread-safe, once
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace engine
