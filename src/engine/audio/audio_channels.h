#pragma once
// The channel layer under Audio: what a backend must do to the (1-based) channels. Audio
// itself keeps the sound table, checks arguments and writes the trace, so both backends
// are traced exactly alike.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioChannels {
public:
    virtual ~AudioChannels() = default;
    virtual void reserve(int count) = 0;
    // Prepares a sound file for play under `index` (from 1); false when it cannot.
    virtual bool load(int index, const std::filesystem::path& path, std::string& error) = 0;
    // Plays sound `index` on `channel`, or on a free unreserved channel when `channel` is 0.
    // Returns the channel used, or 0.
    virtual int play(int index, int loops, int channel) = 0;
    virtual void stop(int channel) = 0;  // kAllChannels: every channel
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
    virtual bool isPaused(int channel) const = 0;
};

// Plays nothing. A sound played once is over at once; a looping one holds its channel
// until stopped. Free plays take the lowest unreserved channel not held, so the choice is
// the same on every run.
std::unique_ptr<AudioChannels> makeSilentChannels();

// SDL_mixer on the real audio device; nullptr (with the reason) when the library, the
// device or the mp3 decoder does not open.
std::unique_ptr<AudioChannels> makeMixerChannels(std::string& error);

}  // namespace engine
