/*
 * Fills a table of SDL_mixer function pointers from the shared library on the first request, and
 * gives every later caller the same outcome: the table, or the reason it could not be filled.
 */
#include "engine/audio/mixer_library.h"

#include "engine/base/shared_library.h"

namespace engine {
namespace {

struct Loaded {
    MixerLibrary functions{};
    std::string error;  // empty when every function was found
};

Loaded load() {
    SharedLibrary library("libSDL2_mixer-2.0.so.0");
    Loaded loaded;
// For PlayChannel this looks up "Mix_PlayChannel" into functions.PlayChannel.
#define BRIMBLE_MIXER_LOOKUP(name) library.lookUp("Mix_" #name, loaded.functions.name);
    BRIMBLE_MIXER_FUNCTIONS(BRIMBLE_MIXER_LOOKUP)
#undef BRIMBLE_MIXER_LOOKUP
    loaded.error = library.error();
    return loaded;
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
    static const Loaded loaded = load();  // thread-safe, once
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace engine
