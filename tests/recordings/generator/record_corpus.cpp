// Writes the corpus of recordings that the recordings test replays (tests/recordings/corpus):
// every level played from the menu by the careful stacker (flows/stacker.h) to a win, and
// sessions through the menus and help, the hints, the alerts, the pause overlay, a loss,
// the keys and the gamepad, the window's and the application's events, and the network's
// answers from a loopback server. Each session is played in-process on the headless
// harness and recorded as --record records it. The real binary then replays the file: it
// must reach the recorded digest with the very trace the session had. Only then do the
// recording and the trace of its replay (NAME.trace.jsonl) take the place of the old ones.
//
// Run it when the game is meant to behave otherwise (scripts/record_corpus.sh), look at
// what changed and commit the rewritten files. Every session runs from a fixed seed and
// fixed saves, with every address on a closed loopback port, so that the same game writes
// the same files again; only the two online sessions' loopback server has a port of its
// own choosing, which shows in their settings, answers and traces.
//
//   record_corpus [--out DIR] [--gtest_filter=*/level_07_won]
//
// Not a test of its own: CTest runs the replays of what it wrote.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flows/key_hand.h"
#include "flows/stacker.h"
#include "harness/headless_game.h"
#include "harness/loopback_server.h"
#include "harness/loopback_settings.h"

namespace {

namespace fs = std::filesystem;
using harness::HeadlessGame;

fs::path gCorpusDir = fs::path(BRIMBLE_SOURCE_DIR) / "tests" / "recordings" / "corpus";

constexpr double kSettleMs = 400;      // a scene's fade in or out is over by then
constexpr double kPageTurnMs = 1200;  // a page of help has slid into its place by then
constexpr double kResultsMs = 3000;    // the score has counted up, the stars are in, the exits on
constexpr int kLevelCount = 15;
// The discard port on the loopback interface: nothing answers there, so every request
// fails at once, and the settings (part of each recording's head) are the same every time.
constexpr const char* kClosedBase = "http://127.0.0.1:9";
// How many seeds a session tries, from its own, before it gives up.
constexpr int kSeedTries = 300;

// ---- reading the screen ----

std::string sceneOf(HeadlessGame& game) { return game.state()["scene"].get<std::string>(); }

std::string levelPhase(HeadlessGame& game) {
    const nlohmann::json level = game.state()["level"];
    return level.is_object() ? level["state"].get<std::string>() : "";
}

std::string levelScene(int level) { return "balance_level" + std::to_string(level); }

bool onScreen(const nlohmann::json& object) {
    const float x = object["x"].get<float>(), y = object["y"].get<float>();
    return x >= 0 && x <= game::kContentWidth && y >= 0 && y <= game::kContentHeight;
}

// The first visible object showing `image` whose middle is on the screen (a page of help
// waiting beside it has its own); null when there is none.
nlohmann::json shownObject(HeadlessGame& game, const std::string& image) {
    const nlohmann::json state = game.state();
    for (const auto& object : state["objects"]) {
        if (object.value("image", "") == image && onScreen(object)) return object;
    }
    return nullptr;
}

// Taps the middle of it.
void tapOn(HeadlessGame& game, const std::string& image) {
    const nlohmann::json object = shownObject(game, image);
    ASSERT_TRUE(object.is_object()) << image << " is not on screen in " << sceneOf(game);
    game.tap(object["x"].get<float>(), object["y"].get<float>());
}

// Taps the first object on the screen whose name starts with `name`.
void tapNamed(HeadlessGame& game, const std::string& name) {
    const nlohmann::json state = game.state();
    for (const auto& object : state["objects"]) {
        if (object.value("name", "").starts_with(name) && onScreen(object)) {
            game.tap(object["x"].get<float>(), object["y"].get<float>());
            return;
        }
    }
    FAIL() << "nothing named " << name << " on screen in " << state["scene"];
}

void tapText(HeadlessGame& game, const std::string& text) {
    const nlohmann::json object = game.findText(text);
    ASSERT_TRUE(object.is_object()) << "no text \"" << text << "\" in " << sceneOf(game);
    game.tap(object["x"].get<float>(), object["y"].get<float>());
}

void expectScene(HeadlessGame& game, const std::string& scene) { ASSERT_EQ(sceneOf(game), scene); }

std::vector<nlohmann::json> openAlerts(HeadlessGame& game) {
    const nlohmann::json alerts = game.state()["alerts"];
    return {alerts.begin(), alerts.end()};
}

// The front alert shows `title`; button `button` (from 1) answers it.
void answerAlert(HeadlessGame& game, const std::string& title, int button) {
    const auto alerts = openAlerts(game);
    ASSERT_FALSE(alerts.empty()) << "no alert open, \"" << title << "\" expected";
    ASSERT_EQ(alerts.back()["title"], title);
    game.run("alert " + std::to_string(button));
    game.wait(100);
    ASSERT_TRUE(openAlerts(game).empty());
}

// Where the first object showing `image` on the screen is, in a state dump.
std::optional<stacker::Point> placeOf(const nlohmann::json& state, const std::string& image) {
    for (const auto& object : state["objects"]) {
        if (object.value("image", "") == image && onScreen(object)) {
            return stacker::Point{object["x"].get<float>(), object["y"].get<float>()};
        }
    }
    return std::nullopt;
}

// Where the piece waiting to be dropped is.
stacker::Point waitingPiece(HeadlessGame& game) {
    const nlohmann::json state = game.state();
    for (const auto& piece : state["level"]["pieces"]) {
        if (piece["waiting"].get<bool>()) return {piece["x"].get<float>(), piece["y"].get<float>()};
    }
    ADD_FAILURE() << "no piece waits";
    return {};
}

int droppedPieces(HeadlessGame& game) {
    const nlohmann::json state = game.state();
    int dropped = 0;
    for (const auto& piece : state["level"]["pieces"]) dropped += piece["waiting"].get<bool>() ? 0 : 1;
    return dropped;
}

// Tabs the focus ring onto `image`, then presses `key`.
void pressByKeys(HeadlessGame& game, stacker::KeyHand& keys, const std::string& image,
                 const std::string& key = "Return") {
    ASSERT_TRUE(keys.focusOn([&](const nlohmann::json& state) { return placeOf(state, image); }))
        << "the focus ring never frames " << image << " in " << sceneOf(game);
    keys.press(key);
}

// ---- the ways through the game ----

// A hint's way on into its level: Back, or on a hint of one page its Tap to continue.
void leaveTheHint(HeadlessGame& game) {
    tapOn(game, shownObject(game, "helpBack.png").is_object() ? "helpBack.png" : "tap-to-continue.png");
    game.wait(kSettleMs);
}

// From the menu: Play, the level's tile, its hint when it has one (the Back of the hint
// leads into the level), into the level behind its start gate.
void openLevelFromMenu(HeadlessGame& game, int level) {
    game.wait(kSettleMs);
    tapOn(game, "play.png");
    game.wait(kSettleMs);
    tapText(game, std::to_string(level));
    game.wait(kSettleMs);
    if (sceneOf(game).ends_with("Hint")) leaveTheHint(game);
    expectScene(game, levelScene(level));
}

// Taps the start gate's button away, on the levels that have one.
void openTheGate(HeadlessGame& game) {
    if (shownObject(game, "tap-to-continue.png").is_object()) tapOn(game, "tap-to-continue.png");
    game.wait(300);
    ASSERT_EQ(levelPhase(game), "playing");
}

// A setting's toggle tapped twice where it shows (its image changes with the setting).
void toggleTwice(HeadlessGame& game, const std::string& image) {
    const nlohmann::json toggle = shownObject(game, image);
    ASSERT_TRUE(toggle.is_object()) << image << " is not on screen in " << sceneOf(game);
    for (int tap = 0; tap < 2; ++tap) {
        game.tap(toggle["x"].get<float>(), toggle["y"].get<float>());
        game.wait(100);
    }
}

// Lets the waiting pieces go past the edge of the base, where they fall off and cost the
// supply, until the level is lost.
void throwPiecesOff(HeadlessGame& game) {
    for (int piece = 0; piece < 40 && levelPhase(game) == "playing"; ++piece) {
        game.drag(160, 60, piece % 2 ? 0.f : 320.f, 80, 50);
        game.wait(300);
    }
    game.wait(500);
    ASSERT_EQ(levelPhase(game), "lost");
}

// ---- the saves a session starts from ----

struct Saves {
    int progress = -1;  // levelInfo.txt's highest level won (the next one opens); -1: a first run
    int launches = 0;   // launches of the game before this one, on the same settings
};

void writeProgress(const fs::path& dataDir, int progress) {
    fs::create_directories(dataDir);
    const nlohmann::json list = {{{"level", progress}}, {{"level", 0}}, {{"level", 0}}};
    std::ofstream(dataDir / "levelInfo.txt") << list.dump() << '\n';
}

// ---- a session of the corpus ----

struct Session {
    std::string file;
    std::uint64_t seed = 1;  // the first seed tried: the one the corpus was recorded with
    Saves saves{};
    bool online = false;     // a loopback server answers the game's requests
    // Plays the session. False when it did not go the way the session is for (the
    // stacker lost the level it is to win): the next seed is tried.
    std::function<bool(HeadlessGame&)> play{};
};

void PrintTo(const Session& s, std::ostream* out) { *out << s.file << " from seed " << s.seed; }

// Plays `session` on a fresh game from `seed` and `saves` (with every address on
// `settings`) and records it into `file`, its trace into `trace`; false when it did not go
// its way.
bool recordSession(const Session& session, std::uint64_t seed, const fs::path& settings, const fs::path& file,
                   std::vector<nlohmann::json>& trace) {
    harness::TempDir temp;
    const fs::path dataDir = temp.path() / "data", tempDir = temp.path() / "tmp";
    fs::create_directories(dataDir);
    if (session.saves.progress >= 0) writeProgress(dataDir, session.saves.progress);
    for (int launch = 0; launch < session.saves.launches; ++launch) {
        HeadlessGame earlier{HeadlessGame::Options{
            .seed = seed, .dataDir = dataDir, .tempDir = tempDir, .settingsFile = settings}};
        earlier.wait(kSettleMs);
    }
    HeadlessGame game{HeadlessGame::Options{
        .seed = seed, .dataDir = dataDir, .tempDir = tempDir, .settingsFile = settings, .recordFile = file}};
    const bool wentItsWay = session.play(game);
    game.finishRecording();
    trace = game.trace();
    return wentItsWay;
}

// Serves the connectivity probe, the spot advert's feed and its image on the loopback
// interface.
class NetworkServer {
public:
    std::string base() const { return server_.url(""); }

private:
    std::string image_ = harness::readFile(fs::path(BRIMBLE_ASSET_DIR) / "base-box.png");
    harness::LoopbackServer server_{[this](httplib::Server& s) {
        s.Get("/probe", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
        s.Get("/feed/spot.json", [this](const httplib::Request&, httplib::Response& r) {
            const nlohmann::json feed = {{"data",
                                          {{"app",
                                            {{{"url", "https://promo.example.com/app"},
                                              {"icon", server_.url("/media/spot.png")}}}}}}};
            r.set_content(feed.dump(), "application/json");
        });
        s.Get("/media/spot.png",
              [this](const httplib::Request&, httplib::Response& r) { r.set_content(image_, "image/png"); });
    }};
};

// ---- every level, to its end ----

// After the win, the results screen's exits by turns: Next, Replay, Menu (the last level
// has Menu and More apps only).
void leaveTheResults(HeadlessGame& game, int level) {
    const int turn = level % 3;
    tapOn(game, level == kLevelCount || turn == 0 ? "menu.png" : turn == 1 ? "next.png" : "replay (2).png");
    game.wait(kSettleMs);
}

// Level `level` from the menu (level 1 on a first run, a later one with the stored progress
// opening it), played by the stacker to a win, the results shown and left.
Session levelWon(int level, std::uint64_t seed, stacker::Hand hand = stacker::Hand::touch) {
    char file[64];
    std::snprintf(file, sizeof file, "level-%02d-won%s.replay", level, hand == stacker::Hand::keys ? "-by-keys" : "");
    auto play = [level, hand](HeadlessGame& game) {
        openLevelFromMenu(game, level);
        if (::testing::Test::HasFatalFailure()) return false;
        stacker::Stacker bot(game, hand);
        if (bot.playLevel() != "won") return false;
        game.wait(kResultsMs);
        leaveTheResults(game, level);
        return true;
    };
    return {.file = file, .seed = seed, .saves = {.progress = level > 1 ? level - 1 : -1}, .play = play};
}

// The menu, help with its pages, the toggles, the level selection and the way back.
void menusAndHelp(HeadlessGame& game) {
    game.wait(kSettleMs);
    tapOn(game, "menuHelp.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_help");
    for (int page = 0; page < 2; ++page) {
        tapOn(game, "helpNext.png");
        game.wait(kPageTurnMs);
    }
    game.wait(1500);  // the page's demonstration runs
    tapOn(game, "prev.png");
    game.wait(kPageTurnMs);
    tapOn(game, "helpBack.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_menu");
    toggleTwice(game, "menuMusic.png");
    toggleTwice(game, "menuSound.png");
    tapOn(game, "play.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_levelSelection");
    tapOn(game, "back-btn.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_menu");
    tapOn(game, "play.png");
    game.wait(kSettleMs);
    tapText(game, "1");
    game.wait(kSettleMs);
    expectScene(game, "level1Hint");
    game.wait(2500);
    tapOn(game, "helpBack.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_level1");
    tapOn(game, "tap-to-continue.png");
    game.wait(600);
    tapOn(game, "pause.png");
    game.wait(800);
    tapOn(game, "quit.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_menu");
}

// Every alert the game opens without the network, answered: the locked level's, and the
// connection error of the buttons that need the network.
void alertsAnswered(HeadlessGame& game) {
    game.wait(kSettleMs);
    for (const char* button : {"e-mail.png", "more-apps.png", "facebook.png", "twitter.png"}) {
        tapOn(game, button);
        game.wait(100);
        answerAlert(game, "Connection Error!!", 1);
    }
    tapOn(game, "rate-us.png");
    game.wait(600);  // Rate us acts 500 ms after the release
    answerAlert(game, "Connection Error!!", 1);
    tapOn(game, "play.png");
    game.wait(kSettleMs);
    tapOn(game, "lock-level.png");
    game.wait(100);
    answerAlert(game, "Note:", 1);
    tapOn(game, "lock-level.png");  // a second time, answered by a key
    game.wait(100);
    game.run("key Return");
    game.wait(100);
    ASSERT_TRUE(openAlerts(game).empty());
    tapOn(game, "lock-level.png");
    game.wait(100);
    game.run("key Escape");
    game.wait(100);
    ASSERT_TRUE(openAlerts(game).empty());
    expectScene(game, "balance_levelSelection");
}

// The hints of the levels that have one, from the level selection with twelve levels
// open: each hint's demonstration and pages, its Back into the level, and out again.
void hints(HeadlessGame& game) {
    game.wait(kSettleMs);
    tapOn(game, "play.png");
    game.wait(kSettleMs);
    for (int level : {1, 2, 5, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        tapText(game, std::to_string(level));
        game.wait(kSettleMs);
        expectScene(game, "level" + std::to_string(level) + "Hint");
        game.wait(3000);
        if (shownObject(game, "helpNext.png").is_object()) {
            tapOn(game, "helpNext.png");
            game.wait(kPageTurnMs);
            tapOn(game, "prev.png");
            game.wait(kPageTurnMs);
        }
        leaveTheHint(game);
        expectScene(game, levelScene(level));
        openTheGate(game);
        tapOn(game, "pause.png");
        game.wait(800);
        tapOn(game, "quit.png");
        game.wait(kSettleMs);
        tapOn(game, "play.png");
        game.wait(kSettleMs);
    }
    expectScene(game, "balance_levelSelection");
}

// A level paused and resumed by its buttons, with the overlay's help, toggles and replay,
// then played until it is lost by pieces thrown off: the level-failed screen's Replay,
// and after a second loss its Levels.
void pauseAndLoss(HeadlessGame& game) {
    openLevelFromMenu(game, 3);
    tapOn(game, "tap-to-continue.png");
    game.wait(300);
    game.drag(160, 60, 200, 150, 150);  // a piece set down on the turning bar's side
    game.wait(1200);
    tapOn(game, "pause.png");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "paused");
    game.wait(2000);  // the clock stands still
    tapOn(game, "resume.png");
    game.wait(1000);
    ASSERT_EQ(levelPhase(game), "playing");
    tapOn(game, "pause.png");
    game.wait(800);
    toggleTwice(game, "music-on.png");
    toggleTwice(game, "sound-on.png");
    tapOn(game, "help.png");
    game.wait(800);
    tapOn(game, "helpNext.png");
    game.wait(kPageTurnMs);
    tapOn(game, "helpBack.png");
    game.wait(800);
    tapOn(game, "resume.png");
    game.wait(1000);
    tapOn(game, "pause.png");
    game.wait(800);
    tapOn(game, "replay.png");
    game.wait(kSettleMs);
    expectScene(game, levelScene(3));
    tapOn(game, "tap-to-continue.png");
    game.wait(300);
    throwPiecesOff(game);
    game.wait(kResultsMs);
    tapOn(game, "replay (2).png");
    game.wait(kSettleMs);
    tapOn(game, "tap-to-continue.png");
    game.wait(300);
    throwPiecesOff(game);
    game.wait(kResultsMs);
    tapOn(game, "level.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_levelSelection");
}

// Without a pointer: Tab, Shift+Tab and the arrows move the focus ring, Return presses,
// Escape goes back, P pauses; then the gamepad: the shoulders, the D-pad, A, B, Back,
// Start, the left stick and the right trigger.
void keysAndGamepad(HeadlessGame& game) {
    stacker::KeyHand keys(game);
    game.wait(kSettleMs);
    for (const char* key : {"Tab", "Tab", "Shift+Tab", "Down", "Right", "Up", "Left"}) keys.press(key);
    pressByKeys(game, keys, "menuHelp.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_help");
    pressByKeys(game, keys, "helpNext.png");
    game.wait(kPageTurnMs);
    keys.press("Escape");
    game.wait(kSettleMs);
    expectScene(game, "balance_menu");
    pressByKeys(game, keys, "play.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_levelSelection");
    pressByKeys(game, keys, "lock-level.png");
    game.wait(100);
    answerAlert(game, "Note:", 1);
    keys.press("Escape");
    game.wait(kSettleMs);
    expectScene(game, "balance_menu");
    pressByKeys(game, keys, "play.png");
    game.wait(kSettleMs);
    pressByKeys(game, keys, "1-level.png");
    game.wait(kSettleMs);
    expectScene(game, "level1Hint");
    keys.press("Escape");
    game.wait(kSettleMs);
    expectScene(game, "balance_level1");
    pressByKeys(game, keys, "tap-to-continue.png");
    game.wait(300);
    ASSERT_EQ(levelPhase(game), "playing");
    // A piece carried by the arrows (the first one takes it), big steps with Shift, let go.
    const stacker::Point spawn = waitingPiece(game);
    for (const char* key : {"Down", "Shift+Down", "Shift+Down", "Right", "Shift+Left", "Down", "Down"}) keys.press(key);
    ASSERT_GT(waitingPiece(game).y, spawn.y + 10) << "the arrows did not carry the piece";
    keys.press("Space");
    game.wait(1500);
    ASSERT_EQ(droppedPieces(game), 1);
    keys.press("P");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "paused");
    keys.press("P");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "playing");
    keys.press("Escape");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "paused");
    keys.press("Escape");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "playing");

    // The pad.
    game.run("pad start");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "paused");
    game.run("pad start");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "playing");
    game.run("stick 0 1");  // the stick as the Down arrow takes the piece, and repeats
    game.wait(700);
    game.run("stick 0 0");
    game.run("pad rt");  // held: big steps
    game.run("stick -1 0");
    game.wait(500);
    game.run("stick 0 0");
    game.run("pad rt-off");
    ASSERT_LT(waitingPiece(game).x, spawn.x - 30) << "the stick did not carry the piece";
    for (const char* button : {"dpright", "dpdown", "dpleft"}) game.run("pad " + std::string(button));
    game.run("pad a");  // lets go
    game.wait(1500);
    ASSERT_EQ(droppedPieces(game), 2);
    game.run("pad b");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "paused");
    game.run("pad back");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "playing");
    game.run("pad start");
    game.wait(800);
    for (const char* button : {"rb", "rb", "lb", "dpup", "dpdown", "x", "y"}) game.run("pad " + std::string(button));
    game.wait(100);
    ASSERT_TRUE(keys.focusOn([](const nlohmann::json& state) { return placeOf(state, "quit.png"); }));
    game.run("pad a");
    game.wait(kSettleMs);
    expectScene(game, "balance_menu");
}

// The window and the application around a level and the menu: the application suspended
// and resumed, the window minimised and restored, its focus lost and regained, and at the
// end the window closed.
void windowAndAppEvents(HeadlessGame& game) {
    openLevelFromMenu(game, 4);
    openTheGate(game);
    game.drag(160, 60, 160, 300, 150);
    game.wait(1000);
    game.run("suspend");
    game.wait(1000);
    game.run("resume");
    game.wait(800);
    if (levelPhase(game) == "paused") {
        tapOn(game, "resume.png");
        game.wait(800);
    }
    game.run("minimize");
    game.wait(1000);
    game.run("restore");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "paused");
    tapOn(game, "resume.png");
    game.wait(800);
    game.run("unfocus");
    game.wait(500);
    game.run("focus");
    game.wait(800);
    ASSERT_EQ(levelPhase(game), "paused");
    tapOn(game, "resume.png");
    game.wait(800);
    game.drag(160, 60, 160, 250, 150);
    game.wait(1000);
    tapOn(game, "pause.png");
    game.wait(800);
    tapOn(game, "quit.png");
    game.wait(kSettleMs);
    game.run("unfocus");
    game.wait(200);
    game.run("focus");
    game.run("suspend");
    game.wait(200);
    game.run("resume");
    game.wait(200);
    game.run("exit");
    game.wait(100);
}

// The way out: Escape, Backspace and the pad's B on the menu ask "Quit?", answered No by
// Escape, by the pad's B, and by the focus ring moved to No and pressed; then level 3 is
// left unfinished by Ctrl+Q, which ends the session.
void quitAskedAndAnswered(HeadlessGame& game) {
    const auto ask = [&game](const std::string& input) {
        game.run(input);
        game.wait(200);
        const auto alerts = openAlerts(game);
        ASSERT_FALSE(alerts.empty()) << input << " asked nothing";
        ASSERT_EQ(alerts.back()["title"], "Quit?");
    };
    game.wait(kSettleMs);
    ask("key Escape");
    game.run("key Escape");
    game.wait(200);
    ask("pad b");
    game.run("pad b");
    game.wait(200);
    ask("key Backspace");
    for (const char* key : {"key Tab", "key Right", "key Return"}) game.run(key);
    game.wait(200);
    ASSERT_TRUE(openAlerts(game).empty());
    expectScene(game, "balance_menu");
    openLevelFromMenu(game, 3);
    openTheGate(game);
    game.drag(160, 60, 160, 300, 150);
    game.wait(1000);
    game.run("key Ctrl+Q");
    ASSERT_TRUE(game.engine().hasQuit());
    game.wait(100);
}

// Online (a loopback server answers the connectivity check, the spot advert's feed and its
// image): the fourth launch with a connection opens the promotion alert, answered Show
// me; then the spot image (over Rate us), the bottom banner and the menu's network
// buttons; the application's resume checks the connection again. The session ends in the
// level selection, away from the spot image, whose file lies in the temporary directory
// of whoever replays it.
void networkAnswers(HeadlessGame& game) {
    game.wait(kSettleMs);
    answerAlert(game, "Tindlecote", 2);
    game.wait(500);
    ASSERT_EQ(game.state()["session"]["spotImage"], true) << "the spot image does not show";
    tapNamed(game, "spotImage");  // opens the advert
    game.wait(100);
    tapNamed(game, "bottomBanner");  // opens its store page
    game.wait(100);
    // With a connection they open the mail composer, the share page and the publisher's
    // page, and no alert.
    for (const char* button : {"e-mail.png", "twitter.png", "more-apps.png"}) {
        tapOn(game, button);
        game.wait(200);
        ASSERT_TRUE(openAlerts(game).empty()) << button;
    }
    game.run("suspend");
    game.wait(500);
    game.run("resume");
    game.wait(500);
    tapOn(game, "play.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_levelSelection");
}

// Online, after a win above level 10 with three stars: the rating prompt, answered Yes
// (the store's rating page), and the results screen's mail; Menu, and on to the level
// selection, away from the menu's spot image. False when the stacker's win had fewer
// stars, or no win.
bool ratingPrompt(HeadlessGame& game) {
    openLevelFromMenu(game, 11);
    if (::testing::Test::HasFatalFailure()) return false;
    stacker::Stacker bot(game);
    if (bot.playLevel() != "won") return false;
    game.wait(kResultsMs);
    if (!shownObject(game, "yes.png").is_object()) return false;
    tapOn(game, "yes.png");
    game.wait(200);
    EXPECT_FALSE(shownObject(game, "yes.png").is_object()) << "the prompt stays";
    tapOn(game, "e-mail.png");
    game.wait(200);
    tapOn(game, "menu.png");
    game.wait(kSettleMs);
    tapOn(game, "play.png");
    game.wait(kSettleMs);
    expectScene(game, "balance_levelSelection");
    return true;
}

// A session played by a script of its own, which goes its way or fails.
std::function<bool(HeadlessGame&)> scripted(void (*play)(HeadlessGame&)) {
    return [play](HeadlessGame& game) {
        play(game);
        return true;
    };
}

std::vector<Session> corpus() {
    // The seeds from which the stacker wins each level, opened from the menu.
    const std::uint64_t winningSeeds[kLevelCount] = {1, 1, 1, 2, 4, 1, 1, 2, 1, 5, 1, 4, 2, 1, 47};
    std::vector<Session> sessions;
    for (int level = 1; level <= kLevelCount; ++level) sessions.push_back(levelWon(level, winningSeeds[level - 1]));
    // By the keys: the sweeping block tapped by Space, the bomb carried off by the arrows.
    sessions.push_back(levelWon(6, 1, stacker::Hand::keys));
    sessions.push_back(levelWon(14, 1, stacker::Hand::keys));
    const std::vector<Session> others = {
        {.file = "menus-and-help.replay", .seed = 3, .play = scripted(menusAndHelp)},
        {.file = "alerts-answered.replay", .seed = 4, .play = scripted(alertsAnswered)},
        {.file = "hints.replay", .seed = 5, .saves = {.progress = 11}, .play = scripted(hints)},
        {.file = "pause-and-loss.replay", .seed = 6, .saves = {.progress = 2}, .play = scripted(pauseAndLoss)},
        {.file = "keys-and-gamepad.replay", .seed = 7, .play = scripted(keysAndGamepad)},
        {.file = "window-and-app-events.replay", .seed = 8, .saves = {.progress = 3},
         .play = scripted(windowAndAppEvents)},
        {.file = "quit-asked.replay", .seed = 10, .saves = {.progress = 2}, .play = scripted(quitAskedAndAnswered)},
        {.file = "network-answers.replay", .seed = 9, .saves = {.launches = 3}, .online = true,
         .play = scripted(networkAnswers)},
        {.file = "rating-prompt.replay", .seed = 1, .saves = {.progress = 10}, .online = true, .play = ratingPrompt},
    };
    sessions.insert(sessions.end(), others.begin(), others.end());
    return sessions;
}

// Beside each recording, the trace of its replay: what the game did outside its state (the
// sounds, the scenes, the addresses opened, the requests, the alerts), which the recordings
// test holds every replay to as well as to the digest.
std::string traceFileOf(const std::string& recording) {
    return recording.substr(0, recording.rfind(".replay")) + ".trace.jsonl";
}

class Corpus : public ::testing::TestWithParam<Session> {};

// Records the session from its seed, or the first seed after it that makes it go its way;
// the real binary replays the file, which must reach its digest with the session's own
// trace, and only then do the recording and that trace go into the corpus.
TEST_P(Corpus, RecordedAndReplayed) {
    const Session& session = GetParam();
    harness::TempDir temp;
    std::optional<NetworkServer> server;
    if (session.online) server.emplace();
    const fs::path settings = harness::writeLinkSettings(
        temp.path() / "links.json", harness::loopbackLinkSettings(server ? server->base() : kClosedBase, 10000));
    const fs::path file = temp.path() / session.file, traceFile = temp.path() / "replay-trace.jsonl";
    for (std::uint64_t seed = session.seed; seed < session.seed + kSeedTries; ++seed) {
        std::vector<nlohmann::json> trace;
        const bool wentItsWay = recordSession(session, seed, settings, file, trace);
        if (HasFatalFailure()) return;
        if (!wentItsWay) continue;
        const harness::ProcessResult replay =
            harness::runBrimble({"--headless", "--script", file.string(), "--trace", traceFile.string()});
        ASSERT_EQ(replay.exitCode, 0) << session.file << " does not replay to its digest:\n" << replay.err;
        std::vector<nlohmann::json> replayed;
        {
            std::ifstream in(traceFile);
            for (std::string line; std::getline(in, line);) replayed.push_back(nlohmann::json::parse(line));
        }
        for (std::size_t i = 0; i < std::max(trace.size(), replayed.size()); ++i) {
            const nlohmann::json recordedEvent = i < trace.size() ? trace[i] : nlohmann::json();
            const nlohmann::json replayedEvent = i < replayed.size() ? replayed[i] : nlohmann::json();
            ASSERT_EQ(recordedEvent, replayedEvent) << "event " << i << " of the session and of its replay";
        }
        if (seed != session.seed) {
            std::cout << "  " << session.file << " went its way from seed " << seed << ", not " << session.seed
                      << ": put that seed in the table\n";
        }
        fs::create_directories(gCorpusDir);
        fs::copy_file(file, gCorpusDir / session.file, fs::copy_options::overwrite_existing);
        fs::copy_file(traceFile, gCorpusDir / traceFileOf(session.file), fs::copy_options::overwrite_existing);
        std::cout << "  wrote " << (gCorpusDir / session.file).string() << " (" << fs::file_size(file) << " bytes) and "
                  << traceFileOf(session.file) << " (" << fs::file_size(traceFile) << " bytes)\n";
        return;
    }
    FAIL() << session.file << " went its way from none of the seeds " << session.seed << " to "
           << session.seed + kSeedTries - 1;
}

INSTANTIATE_TEST_SUITE_P(Recordings, Corpus, ::testing::ValuesIn(corpus()), [](const auto& info) {
    std::string name;
    for (char c : info.param.file.substr(0, info.param.file.find('.'))) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            gCorpusDir = argv[++i];
        } else {
            std::cerr << "usage: record_corpus [--out DIR] [--gtest_filter=Recordings/Corpus.*/level_07_won]\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
