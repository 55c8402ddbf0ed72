/*
 * Reads a text script into checked commands and then plays them on the engine. Parsing looks up
 * each command's shape in one table, and rejects the whole script at the first bad line, before
 * anything has run. Running relies on those checks: it indexes the numbers and dereferences the
 * parsed key without testing them again. Input commands post an event and then step the engine, so
 * the order of the lines is also the order in game time. What depends on the engine's state, such
 * as an open alert or a writable file, can fail only while running.
 */
#include "script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine.h"
#include "gamepad.h"
#include "parse_number.h"

namespace engine {

namespace {

enum class ArgKind { none, numbers, path, key, pad };

constexpr long long kMaxScriptMs = 24LL * 60 * 60 * 1000;  // one day of game time per command

// What may follow a command's name. `count` is read only for the numbers kind, and the others
// leave it at 0.
struct CommandShape {
    ArgKind kind;
    std::size_t count;  // numbers expected
    const char* what;   // for the error message
};

// A name listed here also needs a branch in runScript: without one it would pass the check and
// then do nothing.
const std::map<std::string, CommandShape>& commandShapes() {
    static const std::map<std::string, CommandShape> shapes = {
        {"wait", {ArgKind::numbers, 1, "MS"}},
        {"tap", {ArgKind::numbers, 2, "X Y"}},
        {"down", {ArgKind::numbers, 2, "X Y"}},
        {"move", {ArgKind::numbers, 2, "X Y"}},
        {"up", {ArgKind::numbers, 2, "X Y"}},
        {"cancel", {ArgKind::numbers, 2, "X Y"}},
        {"drag", {ArgKind::numbers, 5, "X1 Y1 X2 Y2 MS"}},
        {"key", {ArgKind::key, 0, "NAME"}},
        {"pad", {ArgKind::pad, 0, "BUTTON"}},
        {"stick", {ArgKind::numbers, 2, "X Y"}},
        {"alert", {ArgKind::numbers, 1, "N"}},
        {"suspend", {ArgKind::none, 0, ""}},
        {"resume", {ArgKind::none, 0, ""}},
        {"minimize", {ArgKind::none, 0, ""}},
        {"restore", {ArgKind::none, 0, ""}},
        {"unfocus", {ArgKind::none, 0, ""}},
        {"focus", {ArgKind::none, 0, ""}},
        {"quit", {ArgKind::none, 0, ""}},
        {"shot", {ArgKind::path, 0, "FILE.png"}},
        {"state", {ArgKind::path, 0, "FILE.json"}},
    };
    return shapes;
}

// Counts '\r' as blank, so a script with Windows line ends parses the same.
std::string trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// Returns the reason for a refusal, or nothing when the command is good. On the way it stores the
// arguments in `command`: numbers, path or word, by kind.
std::optional<std::string> checkCommand(ScriptCommand& command, const std::string& rest) {
    const auto& shapes = commandShapes();
    auto it = shapes.find(command.name);
    if (it == shapes.end()) return "unknown command '" + command.name + "'";
    const CommandShape& shape = it->second;
    std::string usageText = command.name + (shape.what[0] ? std::string(" ") + shape.what : "");
    switch (shape.kind) {
        case ArgKind::none:
            if (!rest.empty()) return "'" + command.name + "' takes no arguments";
            return std::nullopt;
        case ArgKind::path:
            if (rest.empty()) return "'" + command.name + "' needs a file: " + usageText;
            command.path = rest;
            return std::nullopt;
        case ArgKind::key: {
            if (rest.empty()) return "'key' needs a key name: " + usageText;
            // Refusing unknown names here is what lets runScript dereference the result of the
            // same call.
            if (!parseKeyPress(rest)) return "'" + rest + "' is not a key name (SDL's names: Escape, Return, P, F11)";
            command.word = rest;
            return std::nullopt;
        }
        case ArgKind::pad: {
            if (!isPadButtonName(rest)) {
                std::string names;
                for (const auto& name : padButtonNames()) names += (names.empty() ? "" : ", ") + name;
                return "'" + rest + "' is not a pad button (" + names + ")";
            }
            command.word = rest;
            return std::nullopt;
        }
        case ArgKind::numbers: {
            std::istringstream words(rest);
            std::string word;
            while (words >> word) {
                double n = 0;
                if (!parseNumber(word, n)) return "'" + word + "' is not a number in: " + usageText;
                command.numbers.push_back(n);
            }
            // Catches too few and too many alike: "tap 5" gives one number where two are expected,
            // and the message ends with the usage "tap X Y".
            if (command.numbers.size() != shape.count) {
                return "'" + command.name + "' needs " + std::to_string(shape.count) +
                       (shape.count == 1 ? " number: " : " numbers: ") + usageText;
            }
            // Only the numbers kind gets past the switch, to the range checks below; the other
            // kinds have returned.
            break;
        }
    }
    if (command.name == "wait" || command.name == "drag") {
        // A time beyond any real session (a typo, or 1e300) would run for ever, or overflow
        // the step count.
        double ms = command.numbers.back();
        if (ms < 0 || ms > kMaxScriptMs) {
            return "'" + command.name + "' needs a time from 0 to " + std::to_string(kMaxScriptMs) + " ms";
        }
    }
    if (command.name == "stick") {
        for (double v : command.numbers) {
            if (v < -1 || v > 1) return std::string("'stick' needs X and Y from -1 to 1");
        }
    }
    // Whole numbers only: 2.5 fails because its floor is 2. The upper bound keeps the later cast
    // to int in range; whether the front alert has such a button is known only when the script
    // runs.
    if (command.name == "alert") {
        double n = command.numbers[0];
        if (n < 1 || n != std::floor(n) || n > 1000) return "'alert' needs a button number from 1";
    }
    return std::nullopt;
}

// Gives each phase a step of its own, so a press and its release are not posted within the same
// step.
void touch(Engine& engine, TouchPhase phase, float x, float y) {
    engine.postTouch(phase, x, y);
    engine.step();
}

// Rounds to the nearest step, halves upwards: a time worth 2.4 steps gives 2, one worth 2.5 gives
// 3, and less than half a step gives 0.
std::uint64_t stepsFor(double ms) { return static_cast<std::uint64_t>(std::llround(ms / kStepMs)); }

}  // namespace

// On a bad line the commands already read are dropped too, so the caller gets either the whole
// script or an error with an empty list.
std::vector<ScriptCommand> parseScript(std::istream& in, std::optional<ScriptError>& error) {
    std::vector<ScriptCommand> commands;
    error.reset();
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so that errors name the line as an
        // editor shows it.
        ++lineNumber;
        // Without a '#', find gives npos and the whole line is kept. The cut is made before any
        // argument is read, so a file name cannot contain '#'.
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        ScriptCommand command;
        command.line = lineNumber;
        auto space = line.find_first_of(" \t");
        command.name = line.substr(0, space);
        // Everything after the name stays one string, so "shot my file.png" yields the path "my
        // file.png"; only the numbers kind splits it into words.
        std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
        if (auto reason = checkCommand(command, rest)) {
            error = ScriptError{lineNumber, *reason};
            return {};
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

// Expects commands that came through parseScript. Stops at the first failure, and the effects of
// the commands before it remain.
std::optional<ScriptError> runScript(Engine& engine, const std::vector<ScriptCommand>& commands) {
    static const std::map<std::string, TouchPhase> touchPhases = {{"down", TouchPhase::began},
                                                                  {"move", TouchPhase::moved},
                                                                  {"up", TouchPhase::ended},
                                                                  {"cancel", TouchPhase::cancelled}};
    static const std::map<std::string, WindowEvent> windowEvents = {{"minimize", WindowEvent::minimized},
                                                                     {"restore", WindowEvent::restored},
                                                                     {"unfocus", WindowEvent::focusLost},
                                                                     {"focus", WindowEvent::focusGained}};
    for (const auto& c : commands) {
        const auto& n = c.numbers;
        auto f = [&](std::size_t i) { return static_cast<float>(n[i]); };
        if (c.name == "wait") {
            for (std::uint64_t i = stepsFor(n[0]); i > 0; --i) engine.step();
        } else if (c.name == "tap") {
            touch(engine, TouchPhase::began, f(0), f(1));
            touch(engine, TouchPhase::ended, f(0), f(1));
        } else if (auto phase = touchPhases.find(c.name); phase != touchPhases.end()) {
            touch(engine, phase->second, f(0), f(1));
        } else if (c.name == "drag") {
            touch(engine, TouchPhase::began, f(0), f(1));
            // At least one move, so that a drag of 0 ms still reaches its end point before the
            // release. With 4 moves from (0, 0) to (100, 50) the touch passes (25, 12.5), (50, 25)
            // and (75, 37.5) and arrives at (100, 50). The press and the release add a step each.
            std::uint64_t moves = std::max<std::uint64_t>(1, stepsFor(n[4]));
            for (std::uint64_t i = 1; i <= moves; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(moves);
                touch(engine, TouchPhase::moved, f(0) + (f(2) - f(0)) * t, f(1) + (f(3) - f(1)) * t);
            }
            touch(engine, TouchPhase::ended, f(2), f(3));
        } else if (c.name == "key") {
            engine.postKey(*parseKeyPress(c.word));
            engine.step();
        } else if (c.name == "pad") {
            engine.postPad(c.word);
            engine.step();
        } else if (c.name == "stick") {
            engine.postStick(f(0), f(1));
            engine.step();
        } else if (c.name == "alert") {
            int index = static_cast<int>(n[0]);
            // Asked first because press returns false both for no alert and for a wrong index, and
            // the two deserve different messages. No step follows the press.
            if (!engine.alerts().any()) return ScriptError{c.line, "no alert is open"};
            if (!engine.alerts().press(index)) {
                return ScriptError{c.line, "the front alert has no button " + std::to_string(index)};
            }
        } else if (c.name == "suspend" || c.name == "resume") {
            engine.postAppEvent(c.name == "suspend" ? AppEvent::suspend : AppEvent::resume);
            engine.step();
        } else if (auto window = windowEvents.find(c.name); window != windowEvents.end()) {
            engine.postWindowEvent(window->second);
            engine.step();
        } else if (c.name == "shot") {
            // Draws afresh, so the picture shows the effect of the commands before it; the clock
            // is not stepped.
            engine.render();
            if (!engine.renderer().savePng(c.path)) return ScriptError{c.line, "cannot write " + c.path};
        } else if (c.name == "state") {
            std::ofstream out(c.path, std::ios::out | std::ios::trunc);
            // The replace handler puts a substitute character where a string is not valid UTF-8;
            // the default would throw.
            if (out) out << engine.dumpState().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            if (!out) return ScriptError{c.line, "cannot write " + c.path};
        } else if (c.name == "quit") {
            // Leaves the command loop, so later lines do not run and the script still counts as a
            // success.
            break;
        }
    }
    return std::nullopt;
}

}  // namespace engine
