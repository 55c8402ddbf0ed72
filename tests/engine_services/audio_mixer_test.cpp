// The SDL_mixer backend on SDL's dummy audio driver: real decoding of the game's mp3
// files, 1-based channels, reserved channels left alone, and the fall-back to silence
// when no device opens. Traced exactly like the headless backend.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/platform/assets.h"
#include "engine/audio/audio.h"
#include "engine/base/trace.h"
#include "harness/temp_dir.h"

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

// The music (a long file) streams instead of being decoded whole, yet behaves as a sound on
// a channel: it holds the channel it plays on, free plays pass over it, and pause, resume
// and stop reach it through its channel or through all of them.
TEST(MixerAudio, StreamedMusicHoldsItsChannelLikeAnyOtherSound) {
    ScopedAudioDriver driver("dummy");
    engine::Assets assets(BRIMBLE_ASSET_DIR);
    engine::Trace trace;
    auto audio = engine::makeAudio(false, assets, trace);
    // The mixer marks a channel paused with SDL's tick count, which reads 0 for the first
    // millisecond after the audio starts: a pause then would not hold.
    SDL_Delay(5);
    audio->reserveChannels(2);
    const engine::SoundId music = audio->loadSound("background.mp3");
    const engine::SoundId click = audio->loadSound("button_click.mp3");

    ASSERT_EQ(audio->play(music, -1), 3) << "the lowest unreserved channel";
    EXPECT_TRUE(audio->isPlaying(3));
    EXPECT_EQ(audio->play(click, -1), 4) << "a free play passes over the music's channel";

    audio->pause();
    EXPECT_TRUE(audio->isPaused(3));
    EXPECT_TRUE(audio->isPlaying(3)) << "paused music still holds its channel";
    audio->resume(3);
    EXPECT_FALSE(audio->isPaused(3));
    EXPECT_TRUE(audio->isPaused(4)) << "resuming the music's channel leaves the others paused";
    audio->resume();

    audio->stop(3);
    EXPECT_FALSE(audio->isPlaying(3));
    EXPECT_TRUE(audio->isPlaying(4));
    EXPECT_EQ(audio->play(click, -1), 3) << "the channel is free again";

    ASSERT_EQ(audio->play(music, -1, 5), 5);
    EXPECT_EQ(audio->play(click, -1, 5), 5) << "a sound played on the music's channel takes it over";
    EXPECT_EQ(audio->play(music, 0, 6), 6);
    audio->stop();
    for (int channel = 1; channel <= engine::kMixChannels; ++channel) EXPECT_FALSE(audio->isPlaying(channel)) << channel;
}

// What reaches the device: SDL's "disk" driver writes the mixed output to a file, so the
// streamed music can be heard to play, and to stop when paused.
TEST(MixerAudio, StreamedMusicReachesTheDevice) {
    harness::TempDir dir;
    const std::filesystem::path out = dir.path() / "mixed.raw";
    ScopedAudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    engine::Assets assets(BRIMBLE_ASSET_DIR);
    engine::Trace trace;
    const auto heardSince = [&](std::uintmax_t from) {
        std::ifstream in(out, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        return std::pair{bytes.size(), std::count(bytes.begin(), bytes.end(), '\0') < static_cast<long>(bytes.size())};
    };
    // The device writes in real time: wait for what is looked for, three seconds at most.
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) SDL_Delay(10);
        return done();
    };
    {
        auto audio = engine::makeAudio(false, assets, trace);
        audio->reserveChannels(2);
        ASSERT_EQ(audio->play(audio->loadSound("background.mp3"), -1, 1), 1);
        EXPECT_TRUE(waitFor([&] { return heardSince(0).second; })) << "the music is not silence";

        audio->pause();
        SDL_Delay(500);  // what was mixed before the pause drains
        const std::uintmax_t pausedAt = std::filesystem::file_size(out);
        EXPECT_TRUE(waitFor([&] { return heardSince(pausedAt).first >= 8192; })) << "the device still runs";
        EXPECT_FALSE(heardSince(pausedAt).second) << "paused music is silent";
    }
    unsetenv("SDL_DISKAUDIOFILE");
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

