// Audio: the sound table, argument checks and the trace, over one of two channel layers
// (SDL_mixer, or silence for headless runs and machines without a sound device).
#include "engine/audio/audio.h"

#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/diagnostics.h"
#include "engine/platform/assets.h"
#include "engine/audio/audio_channels.h"
#include "engine/base/trace.h"

namespace engine {
namespace {

bool isChannel(int channel) { return channel >= 1 && channel <= kMixChannels; }

// Channel 0 is traced as the word "all", other channels as their number.
nlohmann::json channelField(int channel) {
    if (channel == kAllChannels) return "all";
    return channel;
}

// Keeps the sound table and stops bad arguments before they reach the channel layer, which
// therefore sees channels 1 to kMixChannels, or 0 for "all" and "any free one". A SoundId is the
// sound's position in files_ plus one, and the same number is the channel layer's index.
class TracedAudio : public Audio {
public:
    TracedAudio(std::unique_ptr<AudioChannels> channels, Assets& assets, Trace& trace)
        : channels_(std::move(channels)), assets_(assets), trace_(trace) {}

    void reserveChannels(int count) override {
        // Reserving all 16 is allowed; a play on channel 0 then finds no free channel and returns
        // 0.
        channels_->reserve(std::clamp(count, 0, kMixChannels));
    }

    SoundId loadSound(const std::string& file) override {
        // The key is the name as the caller wrote it, not the resolved path; a repeated name gets
        // its first id back without touching the disk.
        if (auto known = byFile_.find(file); known != byFile_.end()) return known->second;
        const std::filesystem::path path = assets_.resolve(file);  // throws AssetError when missing
        // The first sound gets 1. The table grows only after the load succeeds, so a failed load
        // leaves this id to the next sound.
        const SoundId id = static_cast<SoundId>(files_.size()) + 1;
        std::string error;
        if (!channels_->load(id, path, error)) {
            throw AssetError("cannot load sound \"" + file + "\" (" + path.string() + "): " + error);
        }
        files_.push_back(file);
        byFile_[file] = id;
        return id;
    }

    int play(SoundId sound, int loops, int channel) override {
        if (sound < 1 || sound > static_cast<SoundId>(files_.size())) return 0;
        if (channel != 0 && !isChannel(channel)) return 0;
        // Any negative count means forever, so -5 is played and traced as -1.
        if (loops < -1) loops = -1;
        const int used = channels_->play(sound, loops, channel);
        if (used == 0) return 0;
        // Traces the channel really used, so a play on channel 0 shows which one was picked; a
        // play that fails leaves no event.
        trace_.emit("sound", {{"file", files_[sound - 1]}, {"channel", used}, {"loops", loops}});
        return used;
    }

    void stop(int channel) override { channelOp("stop", channel, &AudioChannels::stop); }
    void pause(int channel) override { channelOp("pause", channel, &AudioChannels::pause); }
    void resume(int channel) override { channelOp("resume", channel, &AudioChannels::resume); }

    // Channel 0 is not a channel here: asking about "all" gives false.
    bool isPlaying(int channel) const override { return isChannel(channel) && channels_->isPlaying(channel); }
    bool isPaused(int channel) const override { return isChannel(channel) && channels_->isPaused(channel); }

    std::string fileOf(SoundId sound) const override {
        if (sound < 1 || sound > static_cast<SoundId>(files_.size())) return {};
        return files_[sound - 1];
    }

private:
    std::unique_ptr<AudioChannels> channels_;
    Assets& assets_;
    Trace& trace_;
    std::vector<std::string> files_;  // by SoundId - 1
    std::map<std::string, SoundId> byFile_;

    // The shared path of stop, pause and resume. The event is written even when the channel had
    // nothing on it; a number out of range is ignored without one.
    void channelOp(const char* op, int channel, void (AudioChannels::*apply)(int)) {
        if (channel != kAllChannels && !isChannel(channel)) return;
        (channels_.get()->*apply)(channel);
        trace_.emit("channel", {{"op", op}, {"channel", channelField(channel)}});
    }
};

}  // namespace

std::unique_ptr<Audio> makeAudio(bool headless, Assets& assets, Trace& trace) {
    std::unique_ptr<AudioChannels> channels;
    if (!headless) {
        std::string error;
        channels = makeMixerChannels(error);
        if (!channels) Diagnostic() << "no sound device (" << error << "); playing silently";
    }
    // Reached with no channels both in a headless run, which never tries the mixer, and after the
    // mixer failed to open.
    if (!channels) channels = makeSilentChannels();
    return std::make_unique<TracedAudio>(std::move(channels), assets, trace);
}

}  // namespace engine
