// The two toggles, the music that runs through every scene, and the application events.
#include <gtest/gtest.h>

#include "game/kit/sound.h"
#include "shell/shell_test_support.h"
#include "engine/base/trace.h"

namespace {

using namespace shelltest;

// Drives a headless game through its menu toggles, scene changes and application events, then
// reads the engine's trace, the session values and the saved game data to see what each step did.
// Every test first waits out the opening fade, so the menu is up and the music has started. Tests
// that count events then clear the trace, which leaves only those of the step being checked. The
// list of channel operations is rebuilt from the trace at each call, so clearing the trace empties
// it too.
struct ChannelOp {
    std::string op;
    // Kept as JSON because the trace holds a number for one channel, such as 1, and the string
    // "all" for an operation on every channel.
    nlohmann::json channel;
};

// Copies the entries in trace order, so a test can check which operation came first. An op that is
// not a string makes get throw and fails the test.
std::vector<ChannelOp> channelOps(harness::HeadlessGame& game) {
    std::vector<ChannelOp> ops;
    for (const auto& e : game.trace("channel")) ops.push_back({e["op"].get<std::string>(), e["channel"]});
    return ops;
}

// The saved value does not return to where it began: switching off stores 1 and switching on again
// stores 2, while a first run holds 0.
TEST(SoundAndMusic, MusicToggleStopsChannelOneAndRestartsTheTuneFromItsStart) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    game.engine().trace().clear();

    tapImage(game, "menuMusic.png");
    game.wait(50);
    EXPECT_EQ(game.ctx().session.musicMute, 1);
    // The session's channel is empty while the music is off and holds 1 again once the tune plays.
    EXPECT_FALSE(game.ctx().session.backgroundMusicChannel.has_value());
    ASSERT_EQ(channelOps(game).size(), 1u);
    EXPECT_EQ(channelOps(game)[0].op, "stop");
    EXPECT_EQ(channelOps(game)[0].channel, 1);
    EXPECT_EQ(gameData(game)["musicMute"], 1);

    // Leaves only the effects of switching on, so the two sounds counted below cannot include
    // anything from switching off.
    game.engine().trace().clear();
    tapImage(game, "menuMusic-0ff.png");
    game.wait(50);
    EXPECT_EQ(game.ctx().session.musicMute, 2);
    EXPECT_EQ(game.ctx().session.backgroundMusicChannel, 1);
    EXPECT_EQ(gameData(game)["musicMute"], 2);
    const auto sounds = game.trace("sound");
    ASSERT_EQ(sounds.size(), 2u);  // the click, then the tune
    EXPECT_EQ(sounds[0]["file"], "button_click.mp3");
    EXPECT_EQ(sounds[1]["file"], "background.mp3");
    EXPECT_EQ(sounds[1]["channel"], 1);
    // The same loop count that the looping count-down tick is started with.
    EXPECT_EQ(sounds[1]["loops"], -1);
    EXPECT_TRUE(shows(game, "menuMusic.png"));
}

// Switching off is confirmed by a click although effects end up muted, and switching on makes no
// sound at all. Unlike musicMute, soundMute goes back to 0.
TEST(SoundAndMusic, SwitchingEffectsOffClicksAndSwitchingThemOnIsSilent) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    game.engine().trace().clear();

    tapImage(game, "menuSound.png");
    game.wait(50);
    EXPECT_EQ(soundFiles(game), std::vector<std::string>{"button_click.mp3"});
    EXPECT_EQ(gameData(game)["soundMute"], 1);

    game.engine().trace().clear();
    tapImage(game, "menuSound-off.png");
    game.wait(50);
    EXPECT_TRUE(soundFiles(game).empty());
    EXPECT_EQ(gameData(game)["soundMute"], 0);
    EXPECT_TRUE(shows(game, "menuSound.png"));
}

TEST(SoundAndMusic, SwitchingEffectsOffSilencesTheCountDownTickEvenWhilePaused) {
    // A level paused during its count-down has paused the looping tick on channel 2 and
    // resumes it with the level; switched off in between, the tick must not come back.
    for (const bool pausedFirst : {true, false}) {
        // Names the variant in a failure message, since both run through the same lines.
        SCOPED_TRACE(pausedFirst ? "paused tick" : "playing tick");
        harness::HeadlessGame game;
        game.wait(kFadeDoneMs);
        auto& audio = game.engine().audio();
        const auto& sounds = game.ctx().session.sounds;
        // The tick must really have started. Without this check the test could pass because
        // nothing was ever on the channel.
        ASSERT_EQ(game::anim::playSound(game.ctx(), sounds.timerSound, -1, game::anim::kTickChannel),
                  game::anim::kTickChannel);
        if (pausedFirst) audio.pause(game::anim::kTickChannel);

        game::switchSound(game.ctx());
        // Does what a resumed level would do. A tick that the switch had left merely paused would
        // start again here and be caught below.
        audio.resume(game::anim::kTickChannel);
        game.wait(50);
        EXPECT_FALSE(audio.isPlaying(game::anim::kTickChannel));
        EXPECT_TRUE(audio.isPlaying(game::anim::kMusicChannel));  // the music is not an effect
    }
}

TEST(SoundAndMusic, WithEffectsOffOnlyTheMusicPlays) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    // Effects go off before the trace is cleared, so the click of this tap is not counted against
    // the silence expected below.
    tapImage(game, "menuSound.png");
    game.wait(50);
    game.engine().trace().clear();

    // Every effect goes through playSound, the count-down tick on channel 2 included.
    const auto& sounds = game.ctx().session.sounds;
    // With effects off the result tests false, where the same call with effects on gives back the
    // channel.
    EXPECT_FALSE(game::anim::playSound(game.ctx(), sounds.timerSound, -1, game::anim::kTickChannel));
    EXPECT_FALSE(game::anim::playSound(game.ctx(), sounds.starSound, 0));
    tapImage(game, "play.png");
    game.wait(kFadeDoneMs);
    EXPECT_EQ(currentScene(game), "balance_levelSelection");
    // Covers everything since the clear: both direct calls, the tap on play and the change of
    // scene.
    EXPECT_TRUE(soundFiles(game).empty());
    EXPECT_EQ(game.ctx().session.backgroundMusicChannel, 1);
    EXPECT_TRUE(game.engine().audio().isPlaying(1));
}

TEST(SoundAndMusic, ReturningToTheMenuNeitherReloadsNorRestartsAnything) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    const auto handles = game.ctx().session.sounds.bgTapSound;
    tapImage(game, "play.png");
    game.wait(kFadeDoneMs);
    // These values differ from what the menu sets, so the checks below can tell a reset from a
    // value that was never changed.
    game.ctx().session.savedObjects = 4;
    game.ctx().session.currentLevel = 6;
    game.ctx().session.continuous3LevelCompletes = 2;
    tapImage(game, "back-btn.png");
    game.wait(kFadeDoneMs);

    ASSERT_EQ(currentScene(game), "balance_menu");
    // The trace is not cleared in this test, so the single entry is the opening start and the
    // return to the menu added none.
    EXPECT_EQ(countSounds(game, "background.mp3"), 1);
    EXPECT_EQ(game.ctx().session.sounds.bgTapSound, handles);
    const auto session = game.state()["session"];
    EXPECT_EQ(session["savedObjects"], 0);
    EXPECT_EQ(session["currentLevel"], 0);
    EXPECT_EQ(session["buttonActive"], 0);
    EXPECT_EQ(session["minutes"], 1);
    EXPECT_EQ(session["seconds"], 0);
    // Survives the return, unlike the level and the saved objects, which go back to 0.
    EXPECT_EQ(session["continuous3LevelCompletes"], 2);
    // The menu was built twice, yet only one run is counted.
    EXPECT_EQ(gameData(game)["gamePlayed"], 1);
}

TEST(SoundAndMusic, ApplicationEventsPauseResumeAndStopEveryChannel) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    game.engine().trace().clear();

    // One command a line. The waits let each event take effect before the next command.
    game.run("suspend\nwait 100\nresume\nwait 100\n");
    const auto ops = channelOps(game);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].op, "pause");
    EXPECT_EQ(ops[0].channel, "all");
    EXPECT_EQ(ops[1].op, "resume");
    EXPECT_EQ(ops[1].channel, "all");
    // The resume checks the connection again.
    const auto http = game.trace("http");
    ASSERT_EQ(http.size(), 1u);
    EXPECT_EQ(http[0]["url"], game.ctx().links.connectivityProbeUrl);
    // The probe finds no network in this default setup, so the flag stays 0.
    EXPECT_EQ(game.ctx().session.internet, 0);

    game.engine().trace().clear();
    game.engine().postAppEvent(engine::AppEvent::exit);
    // The event is only posted above; this gives the game time to handle it before the trace is
    // read.
    game.wait(50);
    ASSERT_EQ(channelOps(game).size(), 1u);
    EXPECT_EQ(channelOps(game)[0].op, "stop");
    EXPECT_EQ(channelOps(game)[0].channel, "all");
}

}  // namespace
