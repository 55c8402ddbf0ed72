#pragma once
// SDL_mixer, opened when the game first wants sound rather than when it starts: the library
// brings some sixty codec and sound-server libraries of its own, which a headless run never
// needs and which cost every start about 15 ms to load. The functions the game calls are
// looked up once; the library stays loaded for the rest of the process.
#include <SDL_mixer.h>

#include <string>

namespace engine {

// Every function the game calls, listed once: the table below and its loading follow it.
#define BRIMBLE_MIXER_FUNCTIONS(X)                                                                        \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(ReserveChannels) X(LoadWAV)        \
    X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Pause) X(Resume) X(Playing) X(Paused) X(LoadMUS)       \
    X(FreeMusic) X(PlayMusic) X(HaltMusic) X(PauseMusic) X(ResumeMusic) X(PlayingMusic) X(PausedMusic)

// mix->PlayChannel(...) calls Mix_PlayChannel(...).
struct MixerLibrary {
#define BRIMBLE_MIXER_FIELD(name) decltype(&::Mix_##name) name;
    BRIMBLE_MIXER_FUNCTIONS(BRIMBLE_MIXER_FIELD)
#undef BRIMBLE_MIXER_FIELD
};

// The library's functions, or nullptr (with the reason) when it or one of them is missing.
// Safe to call from any thread; the first call loads.
const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace engine
