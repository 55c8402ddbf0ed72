// The SDL_mixer backend on SDL's dummy audio driver: real decoding of the game's mp3
// files, 1-based channels, reserved channels left alone, and the fall-back to silence
// when no device opens. Traced exactly like the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/trace.h"
#include "harness/headless_game.h"

namespace {

class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        if (old) saved_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (saved_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        }
    }

private:
    std::string saved_;
};

TEST(MixerAudio, PlaysRealSoundsOnOneBasedChannelsAndKeepsReservedOnesFree) {
    ScopedAudioDriver driver("dummy");
    engine::Assets assets(BRIMBLE_ASSET_DIR);
    engine::Trace trace;
    auto audio = engine::makeAudio(false, assets, trace);
    audio->reserveChannels(2);
    const engine::SoundId music = audio->loadSound("background.mp3");
    const engine::SoundId click = audio->loadSound("button_click.mp3");

    EXPECT_EQ(audio->play(music, -1, 1), 1);
    EXPECT_TRUE(audio->isPlaying(1));
    for (int i = 0; i < 5; ++i) {
        const int channel = audio->play(click, 0);
        EXPECT_GE(channel, 3) << "never a reserved channel";
        EXPECT_LE(channel, engine::kMixChannels);
    }
    audio->pause(1);
    EXPECT_TRUE(audio->isPaused(1));
    audio->resume();
    EXPECT_FALSE(audio->isPaused(1));
    audio->stop(1);
    EXPECT_FALSE(audio->isPlaying(1));
    audio->stop();

    const auto sounds = trace.eventsNamed("sound");
    ASSERT_EQ(sounds.size(), 6u);
    EXPECT_EQ(sounds[0]["file"], "background.mp3");
    EXPECT_EQ(sounds[0]["channel"], 1);
    EXPECT_EQ(sounds[0]["loops"], -1);
    EXPECT_EQ(trace.eventsNamed("channel").size(), 4u);
}

TEST(MixerAudio, FileThatDoesNotDecodeIsAnAssetError) {
    ScopedAudioDriver driver("dummy");
    harness::TempDir dir;
    std::ofstream(dir.path() / "broken.mp3") << "this is not an mp3 file";
    engine::Assets assets(dir.path());
    engine::Trace trace;
    auto audio = engine::makeAudio(false, assets, trace);
    EXPECT_THROW(audio->loadSound("broken.mp3"), engine::AssetError);
}

TEST(MixerAudio, WithoutADeviceFallsBackToSilenceAndStillTraces) {
    ScopedAudioDriver driver("no-such-driver");
    engine::Assets assets(BRIMBLE_ASSET_DIR);
    engine::Trace trace;
    testing::internal::CaptureStderr();
    auto audio = engine::makeAudio(false, assets, trace);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no sound"), std::string::npos);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line";

    audio->reserveChannels(2);
    const engine::SoundId click = audio->loadSound("button_click.mp3");
    EXPECT_EQ(audio->play(click, 0), 3);
    EXPECT_EQ(trace.eventsNamed("sound").size(), 1u);
}

// The sound libraries' own probing (a page of "ALSA lib ..." on a machine without a card)
// never reaches the terminal: the game says one line of its own, or nothing when a card
// answers.
TEST(MixerAudio, TheSoundLibrariesNoiseStaysOffTheTerminal) {
    for (const char* driver : {"alsa", "pulseaudio", "pipewire", "no-such-driver"}) {
        ScopedAudioDriver scoped(driver);
        engine::Assets assets(BRIMBLE_ASSET_DIR);
        engine::Trace trace;
        testing::internal::CaptureStderr();
        { auto audio = engine::makeAudio(false, assets, trace); }
        const std::string said = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(std::string(driver) + ": " + said);
        EXPECT_EQ(said.find("ALSA lib"), std::string::npos);
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1);
        if (!said.empty()) {
            EXPECT_NE(said.find("playing silently"), std::string::npos);
        }
    }
}

}  // namespace

