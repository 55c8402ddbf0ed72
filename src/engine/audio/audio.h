#pragma once
// Audio: reserved channels, sounds loaded whole, play on a given channel or on a free
// unreserved one with a loop count (0 once, -1 forever), stop, pause and resume one
// channel or all. Channels are numbered from 1; channel 0 in stop/pause/resume means all.
// The real backend is SDL_mixer; the headless one plays nothing and traces every call.
#include <memory>
#include <string>

namespace engine {

class Trace;
class Assets;

using SoundId = int;  // 0 is never a sound
inline constexpr SoundId kNoSound = 0;
inline constexpr int kAllChannels = 0;

class Audio {
public:
    virtual ~Audio() = default;
    virtual void reserveChannels(int count) = 0;  // channels 1..count are reserved
    // Loads an asset sound whole; throws AssetError naming the file when it cannot.
    virtual SoundId loadSound(const std::string& file) = 0;
    // Returns the channel it plays on, or 0 when it could not play.
    virtual int play(SoundId sound, int loops, int channel = 0) = 0;
    virtual void stop(int channel = kAllChannels) = 0;
    virtual void pause(int channel = kAllChannels) = 0;
    virtual void resume(int channel = kAllChannels) = 0;
    virtual bool isPlaying(int channel) const = 0;
    virtual bool isPaused(int channel) const = 0;
    virtual std::string fileOf(SoundId sound) const = 0;
};

// `headless`: nothing is played, every call is traced (events "sound" and "channel").
// Otherwise SDL_mixer; if no audio device opens, falls back to the silent backend.
std::unique_ptr<Audio> makeAudio(bool headless, Assets& assets, Trace& trace);

inline constexpr int kMixChannels = 16;

}  // namespace engine
