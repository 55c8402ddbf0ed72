// The silent channels of the headless mode (and of a machine without a sound device).
#include <array>

#include "engine/audio/audio.h"
#include "engine/audio/audio_channels.h"

namespace engine {
namespace {

// Tracks just enough state to answer as real channels would. Channel numbers index the array
// without a check, so callers must pass 1 to kMixChannels, or 0 where it has a meaning.
class SilentChannels : public AudioChannels {
public:
    void reserve(int count) override { reserved_ = count; }
    bool load(int, const std::filesystem::path&, std::string&) override { return true; }

    int play(int, int loops, int channel) override {
        if (channel == 0) channel = firstFree();
        if (channel == 0) return 0;
        // Replaces whatever the channel held and clears its pause. Only a negative count holds it:
        // with loops 3 the sound counts as over at once, just as with 0.
        state(channel) = {loops < 0, false};
        return channel;
    }

    void stop(int channel) override {
        forEach(channel, [](State& s) { s = {}; });
    }
    void pause(int channel) override {
        // An idle channel cannot become paused, so a later look at it still gives false.
        forEach(channel, [](State& s) { s.paused = s.held; });
    }
    void resume(int channel) override {
        forEach(channel, [](State& s) { s.paused = false; });
    }
    // A paused looping sound still counts as playing, because pausing leaves held set.
    bool isPlaying(int channel) const override { return channels_[channel - 1].held; }
    bool isPaused(int channel) const override { return channels_[channel - 1].paused; }

private:
    struct State {
        bool held = false;  // a looping sound plays on it
        bool paused = false;
    };
    std::array<State, kMixChannels> channels_{};
    int reserved_ = 0;

    State& state(int channel) { return channels_[channel - 1]; }

    int firstFree() const {
        // With 4 reserved and channel 5 held, this gives 6; with all 16 reserved the loop never
        // runs and the answer is 0.
        for (int channel = reserved_ + 1; channel <= kMixChannels; ++channel) {
            if (!channels_[channel - 1].held) return channel;
        }
        return 0;
    }

    template <typename Change>
    void forEach(int channel, Change change) {
        if (channel != kAllChannels) {
            change(state(channel));
            return;
        }
        for (State& s : channels_) change(s);
    }
};

}  // namespace

std::unique_ptr<AudioChannels> makeSilentChannels() { return std::make_unique<SilentChannels>(); }

}  // namespace engine
