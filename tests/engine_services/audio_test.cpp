// The headless audio backend: plays nothing, traces every play and channel operation,
// picks free channels the same way every run and never a reserved one.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/assets.h"
#include "engine/audio/audio.h"
#include "engine/base/trace.h"
#include "harness/temp_dir.h"

namespace {

using engine::AssetError;
using nlohmann::json;

// Exercises the silent audio backend over a fresh temporary directory, judging it by what calls
// return and by what they leave in the trace. SetUp writes placeholder sound files before it
// builds the backend. A test then turns file names into ids, plays the ids on channels, and reads
// the "sound" and "channel" events back. Channel bookkeeping is the main subject: a play with
// loops 0 gives its channel back at once, while one with loops -1 keeps it until stopped.
class HeadlessAudioTest : public ::testing::Test {
protected:
    harness::TempDir dir;
    // Declaration order matters: assets needs dir's path, and audio, declared last, is destroyed
    // before the assets and trace it was made with.
    engine::Assets assets{dir.path()};
    engine::Trace trace;
    std::unique_ptr<engine::Audio> audio;

    void SetUp() override {
        for (const char* name : {"background.mp3", "button_click.mp3", "tick.mp3"}) {
            // Plain text is enough because this backend only needs the file to exist. The
            // temporary stream closes at the end of the statement, so the text is on disk before
            // any load.
            std::ofstream(dir.path() / name) << "not decoded headless";
        }
        audio = engine::makeAudio(true, assets, trace);
    }

    std::vector<json> sounds() const { return trace.eventsNamed("sound"); }
    std::vector<json> channelOps() const { return trace.eventsNamed("channel"); }
};

TEST_F(HeadlessAudioTest, PlaysAreTracedWithFileChannelAndLoops) {
    audio->reserveChannels(2);
    engine::SoundId music = audio->loadSound("background.mp3");
    engine::SoundId click = audio->loadSound("button_click.mp3");
    ASSERT_NE(music, engine::kNoSound);
    EXPECT_NE(music, click);
    EXPECT_EQ(audio->loadSound("background.mp3"), music) << "a second load gives the same sound";
    EXPECT_EQ(audio->fileOf(click), "button_click.mp3");

    EXPECT_EQ(audio->play(music, -1, 1), 1);
    // With channels 1 and 2 reserved, a play that names no channel starts its search at 3; the
    // music got 1 only by asking for it.
    EXPECT_EQ(audio->play(click, 0), 3);
    const auto events = sounds();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["file"], "background.mp3");
    EXPECT_EQ(events[0]["channel"], 1);
    EXPECT_EQ(events[0]["loops"], -1);
    EXPECT_EQ(events[1]["file"], "button_click.mp3");
    EXPECT_EQ(events[1]["channel"], 3);
    EXPECT_EQ(events[1]["loops"], 0);
    EXPECT_TRUE(events[1].contains("timeMs"));
}

TEST_F(HeadlessAudioTest, FreePlaysNeverTakeReservedChannelsAndRepeatTheSameWay) {
    audio->reserveChannels(2);
    engine::SoundId tick = audio->loadSound("tick.mp3");
    engine::SoundId click = audio->loadSound("button_click.mp3");

    // Sounds played once are over at once, so each takes the lowest unreserved channel.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(audio->play(click, 0), 3);
    // Looping sounds hold their channels until stopped.
    std::vector<int> held;
    // These plays fill the whole unreserved range: play i gets channel i + 3, so the last one
    // lands on kMixChannels.
    for (int i = 0; i < engine::kMixChannels - 2; ++i) held.push_back(audio->play(tick, -1));
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i], static_cast<int>(i) + 3);
    EXPECT_EQ(audio->play(click, 0), 0) << "every unreserved channel is held";
    EXPECT_TRUE(audio->isPlaying(3));
    EXPECT_FALSE(audio->isPlaying(1));

    // A gap in the middle of the held range is found again, so the search covers all unreserved
    // channels and does not just count upwards.
    audio->stop(7);
    EXPECT_EQ(audio->play(click, 0), 7);
    // A reserved channel is still there when asked for by number.
    EXPECT_EQ(audio->play(tick, -1, 2), 2);
    // The refused click above returned 0 and must have left no event, or its channel would fail
    // this check too.
    for (const json& e : sounds()) {
        if (e["file"] == "button_click.mp3") {
            EXPECT_GE(e["channel"].get<int>(), 3);
        }
    }
}

TEST_F(HeadlessAudioTest, StopPauseResumeOneChannelOrAllAreTraced) {
    audio->reserveChannels(2);
    engine::SoundId music = audio->loadSound("background.mp3");
    engine::SoundId tick = audio->loadSound("tick.mp3");
    audio->play(music, -1, 1);
    audio->play(tick, -1, 2);

    audio->pause(2);
    EXPECT_TRUE(audio->isPaused(2));
    EXPECT_FALSE(audio->isPaused(1));
    audio->pause();
    EXPECT_TRUE(audio->isPaused(1));
    audio->resume();
    EXPECT_FALSE(audio->isPaused(1));
    EXPECT_FALSE(audio->isPaused(2));
    audio->stop(2);
    EXPECT_FALSE(audio->isPlaying(2));
    EXPECT_TRUE(audio->isPlaying(1));
    audio->stop();
    EXPECT_FALSE(audio->isPlaying(1));

    // One call gives one event, however many channels it touches: a number for a single channel,
    // the string "all" otherwise, hence json values. The isPaused and isPlaying queries in between
    // leave no event.
    const std::vector<std::pair<std::string, json>> expected = {
        {"pause", 2}, {"pause", "all"}, {"resume", "all"}, {"stop", 2}, {"stop", "all"}};
    const auto ops = channelOps();
    ASSERT_EQ(ops.size(), expected.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i]["op"], expected[i].first) << i;
        EXPECT_EQ(ops[i]["channel"], expected[i].second) << i;
    }
}

TEST_F(HeadlessAudioTest, BadRequestsPlayNothingAndTraceNothing) {
    engine::SoundId click = audio->loadSound("button_click.mp3");
    EXPECT_EQ(audio->play(engine::kNoSound, 0), 0);
    // An id that loadSound never gave out is refused like kNoSound, with 0 as the answer.
    EXPECT_EQ(audio->play(click + 5, 0), 0);
    EXPECT_EQ(audio->play(click, 0, engine::kMixChannels + 1), 0);
    EXPECT_EQ(audio->play(click, 0, -3), 0);
    audio->stop(99);
    audio->pause(-1);
    EXPECT_FALSE(audio->isPlaying(0));
    EXPECT_FALSE(audio->isPlaying(99));
    EXPECT_EQ(audio->fileOf(42), "");
    EXPECT_TRUE(trace.events().empty());
}

TEST_F(HeadlessAudioTest, MissingSoundFileIsAnAssetErrorNamingIt) {
    try {
        // Caught by hand because the message is checked as well as the type: it has to name the
        // file.
        audio->loadSound("no_such_sound.mp3");
        FAIL() << "expected AssetError";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_sound.mp3"), std::string::npos);
    }
}

}  // namespace
