/*
 * Reads a script into checked commands and plays them against the engine. A line loses its
 * comment, is split by readCommand and is checked by checkCommand, so the player can use its
 * numbers and words by position. ScriptPlayer keeps its place in next_, the current command, and
 * phase_, the steps of it already made. Each advance() carries out the commands that act at once
 * and then makes at most one engine step, so a caller can do its own work between steps. An error
 * or the end of the script ends the player for good.
 */
#include "engine/automation/script.h"

#include "engine/automation/snapshots.h"
#include "engine/automation/typed_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/parse_number.h"
#include "engine/base/sha256.h"
#include "engine/core/engine.h"
#include "engine/core/pad_buttons.h"
#include "engine/net/http.h"
#include "engine/net/http_answers.h"
#include "engine/render/renderer.h"
#include "engine/ui/alerts.h"
#include "engine/scene/input.h"

namespace engine {

namespace {

// The inputs that make one step each, and that `queue` may post without one.
const std::set<std::string>& singleInputs() {
    // `restore` stands here as the window's event. With a name it is a snapshot command, so code
    // that looks a name up in this set has to rule that out with isSnapshotCommand.
    static const std::set<std::string> inputs = {"down",     "move",    "up",      "cancel", "key",
                                                 "pad",      "stick",   "suspend", "resume", "minimize",
                                                 "restore",  "unfocus", "focus",   "exit",   "text"};
    return inputs;
}

const std::map<std::string, WindowEvent>& windowEvents() {
    static const std::map<std::string, WindowEvent> events = {{"minimize", WindowEvent::minimized},
                                                              {"restore", WindowEvent::restored},
                                                              {"unfocus", WindowEvent::focusLost},
                                                              {"focus", WindowEvent::focusGained}};
    return events;
}

const std::map<std::string, TouchPhase>& touchPhases() {
    static const std::map<std::string, TouchPhase> phases = {{"down", TouchPhase::began},
                                                             {"move", TouchPhase::moved},
                                                             {"up", TouchPhase::ended},
                                                             {"cancel", TouchPhase::cancelled}};
    return phases;
}

std::string trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// The line without its comment: a '#' starts one, but not inside double quotes (a head's
// JSON, a save's text), where it is data ("https://example.com/#games").
std::string withoutComment(const std::string& text) {
    // A backslash escapes only inside quotes. A quote that is never closed makes the rest of the
    // line data, any '#' included.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '\\') {
            ++i;  // an escaped character, a quote among them
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::optional<std::string> checkText(const ScriptCommand& command, const CommandShape& shape,
                                     const std::string& usageText) {
    if (command.word.empty()) return "'" + command.name + "' needs " + usageText;
    if (shape.checkWords) return shape.checkWords(command.word);
    return std::nullopt;
}

std::optional<std::string> checkCommand(ScriptCommand& command, const std::string& rest, const ScriptHead& head) {
    const CommandShape* found = findScriptCommand(command.name, head);
    if (!found || found->kind == ArgKind::input) return "unknown command '" + command.name + "'";
    const CommandShape& shape = *found;
    command.head = shape.group == UsageGroup::head;
    std::string usageText = command.name + (!shape.what.empty() ? " " + shape.what : "");
    switch (shape.kind) {
        case ArgKind::input:
        case ArgKind::none:
            if (!rest.empty()) return "'" + command.name + "' takes no arguments";
            return std::nullopt;
        case ArgKind::path:
            if (rest.empty()) return "'" + command.name + "' needs a file: " + usageText;
            command.path = rest;
            if (command.name == "state" && rest == kLevelToStandardOutput) {
                // The level dump shares the `state` command: the path says where it goes, and the
                // word "level" tells it from the full dump when the command is carried out.
                command.path = kStandardOutput;
                command.word = "level";
            }
            return std::nullopt;
        case ArgKind::name:
            if (rest.empty() && command.name == "restore") return std::nullopt;  // the window's event
            if (!isSnapshotName(rest)) {
                return "'" + command.name + "' needs a name of 1 to " + std::to_string(kSnapshotNameLimit) +
                       " letters, digits, '-' or '_': " + command.name + " NAME";
            }
            command.word = rest;
            return std::nullopt;
        case ArgKind::text:
            command.word = rest;
            return checkText(command, shape, usageText);
        case ArgKind::key: {
            if (rest.empty()) return "'key' needs a key name: " + usageText;
            // The key is parsed here only to refuse a bad name early. post() parses the same word
            // again and dereferences the result, so nothing unparsable may get past this line.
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
            // Later code indexes numbers by position without looking at its size, so both too few
            // and too many are refused.
            if (command.numbers.size() != shape.count) {
                return "'" + command.name + "' needs " + std::to_string(shape.count) +
                       (shape.count == 1 ? " number: " : " numbers: ") + usageText;
            }
            // Only commands with numbers go on to the range checks below; every other kind has
            // returned by now.
            break;
        }
    }
    // The time is the last number of either command; a drag has its two points before it.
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
    if (command.name == "alert") {
        double n = command.numbers[0];
        // A fraction is refused rather than cut: 2.5 would otherwise press button 2. The upper
        // bound also keeps the later cast to int in range.
        if (n < 1 || n != std::floor(n) || n > 1000) return "'alert' needs a button number from 1";
    }
    return std::nullopt;
}

// Splits "name rest" and checks it; `queue INPUT` becomes the input, marked queued.
std::optional<std::string> readCommand(ScriptCommand& command, const std::string& line, const ScriptHead& head) {
    auto space = line.find_first_of(" \t");
    command.name = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
    if (command.name != "queue") return checkCommand(command, rest, head);
    if (rest.empty()) return "'queue' needs an input: queue down X Y";
    // The call reads into the same command, so the input's name replaces "queue" and its arguments
    // are checked exactly as they would be without it.
    if (auto reason = readCommand(command, rest, head)) return reason;
    // An input already marked queued means `queue queue ...`. The snapshot test is needed because
    // `restore NAME` passes the test by name.
    if (command.queued || !singleInputs().count(command.name) || isSnapshotCommand(command)) {
        return "'queue' takes one input (a touch phase, key, pad, stick, text, suspend, resume, minimize, "
               "restore, unfocus, focus or exit), not '" +
               command.name + "'";
    }
    command.queued = true;
    return std::nullopt;
}

// Rounds to the nearest step: 50 ms is 3 steps and 10 ms is 1, while 8 ms is less than half a step
// and gives 0.
std::uint64_t stepsFor(double ms) { return static_cast<std::uint64_t>(std::llround(ms / kStepMs)); }

// `until settled MS`: at most the steps of MS.
std::uint64_t untilSteps(const ScriptCommand& c) {
    // The word is "settled MS", so the number is what follows the space: "settled 500" allows 30
    // steps.
    double ms = 0;
    parseNumber(c.word.substr(c.word.find(' ') + 1), ms);
    return stepsFor(ms);
}

// At least one move, even for a time of 0: the drag still has to reach its end point, and stepOf
// divides by this count.
std::uint64_t dragMoves(const ScriptCommand& c) { return std::max<std::uint64_t>(1, stepsFor(c.numbers[4])); }

// How many steps a command makes; 0 for those that act at once.
std::uint64_t stepsOf(const ScriptCommand& c) {
    // This has to come first, since a queued input and a named `restore` would otherwise count as
    // one step by their names.
    if (c.queued || isSnapshotCommand(c)) return 0;
    if (c.name == "wait") return stepsFor(c.numbers[0]);
    if (c.name == "until") return untilSteps(c);
    if (c.name == "tap") return 2;
    // Touching down and lifting take a step each. A drag of 100 ms has 6 moves and so makes 8
    // steps.
    if (c.name == "drag") return dragMoves(c) + 2;
    return singleInputs().count(c.name) ? 1 : 0;
}

// Posts a single input (touch phase, key, application event).
void post(Engine& engine, const ScriptCommand& c) {
    if (auto phase = touchPhases().find(c.name); phase != touchPhases().end()) {
        engine.postTouch(phase->second, static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
    } else if (c.name == "key") {
        engine.postKey(*parseKeyPress(c.word));
    } else if (c.name == "pad") {
        engine.postPad(c.word);
    } else if (c.name == "text") {
        std::string why;
        engine.postText(readTypedText(c.word, why).value_or(""));
    } else if (c.name == "stick") {
        engine.postStick(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
    } else if (c.name == "suspend") {
        engine.postAppEvent(AppEvent::suspend);
    } else if (c.name == "resume") {
        engine.postAppEvent(AppEvent::resume);
    } else if (c.name == "exit") {
        engine.postAppEvent(AppEvent::exit);
    } else if (auto window = windowEvents().find(c.name); window != windowEvents().end()) {
        engine.postWindowEvent(window->second);
    }
}

// A command that only writes what the game shows (a state dump, a screenshot): it changes
// nothing of the game.
bool writesOnly(const ScriptCommand& c) { return c.name == "state" || c.name == "shot"; }

}  // namespace

// The word is filled in only when a name was given, and that alone separates a snapshot's
// `restore` from the window's event.
bool isSnapshotCommand(const ScriptCommand& c) {
    return c.name == "snapshot" || (c.name == "restore" && !c.word.empty());
}

namespace {

}  // namespace

// There are three outcomes: a command, nothing with an error, or nothing without one for a blank
// line or a comment. The error is cleared on entry, so a caller can pass the same variable for
// line after line.
std::optional<ScriptCommand> parseScriptLine(const std::string& text, int lineNumber,
                                             std::optional<ScriptError>& error, const ScriptHead& head) {
    error.reset();
    std::string line = trim(withoutComment(text));
    if (line.empty()) return std::nullopt;
    ScriptCommand command;
    command.line = lineNumber;
    if (auto reason = readCommand(command, line, head)) {
        error = ScriptError{lineNumber, *reason};
        return std::nullopt;
    }
    return command;
}

std::vector<ScriptCommand> parseScript(std::istream& in, std::optional<ScriptError>& error, const ScriptHead& head) {
    std::vector<ScriptCommand> commands;
    error.reset();
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        auto command = parseScriptLine(raw, lineNumber, error, head);
        // One bad line refuses the whole script, so nothing of it is played before the mistake is
        // found.
        if (error) return {};
        if (!command) continue;
        // Looking at the last command is enough: the same test on every earlier line has kept all
        // head commands together at the front.
        if (command->head && !commands.empty() && !commands.back().head) {
            error = ScriptError{lineNumber, "'" + command->name +
                                                "' belongs to the head of a recording, before every other command"};
            return {};
        }
        commands.push_back(std::move(*command));
    }
    return commands;
}

// Hands over the answers that stand before the first command of another kind, for requests made
// while the game starts. next_ is left at that command, so carryOut does not supply them again. It
// belongs before the first advance().
void ScriptPlayer::supplyAnswersBeforeStart() {
    for (; next_ < commands_.size(); ++next_) {
        const ScriptCommand& c = commands_[next_];
        if (c.name == "answer") {
            error_ = actAtOnce(c);
        } else if (!c.head) {
            break;
        }
        if (error_) break;
    }
}

bool ScriptPlayer::advance() {
    const bool more = !ended_ && carryOut();
    // Looked at once more after the step, or a divergence in the script's very last step would go
    // unreported.
    noteNetworkDivergence();
    if (more && !error_) return true;
    ended_ = true;
    return false;
}

void ScriptPlayer::noteNetworkDivergence() {
    const auto& divergence = engine_.http().divergence();
    // An error already noted is kept, since it came first.
    if (error_ || !divergence || commands_.empty()) return;
    // After the last command next_ is past the end, so the last line is named instead. The true at
    // the end of the error marks a divergence, as opposed to a script that could not be carried
    // out.
    const int line = commands_[std::min(next_, commands_.size() - 1)].line;
    error_ = ScriptError{line, "the game diverged from the recording: " + *divergence, true};
}

// Returns true after exactly one engine step. False means that no step was made: the script is
// over, it reached `quit`, a command failed or the game has quit.
bool ScriptPlayer::carryOut() {
    if (engine_.hasQuit()) {
        checkAfterQuit();
        return false;
    }
    // The comma runs the divergence check before each command. The test after it also stops the
    // loop on an error left by the command before.
    while (next_ < commands_.size() && (noteNetworkDivergence(), !error_)) {
        const ScriptCommand& c = commands_[next_];
        if (c.name == "quit") return false;
        if (isSnapshotCommand(c)) {
            error_ = snapshotCommand(c);
            // next_ is not moved here because snapshotCommand sets it: a copy woken by a restore
            // continues at another place.
            continue;
        }
        const std::uint64_t steps = stepsOf(c);
        // `wait 0` makes no step either, but it is no action; it passes through to the end of the
        // loop, which only moves on.
        if (steps == 0 && c.name != "wait") {
            error_ = actAtOnce(c);
            ++next_;
            continue;
        }
        // At least one step is made before the game may count as settled, so inputs queued just
        // ahead of `until` are delivered first.
        if (c.name == "until" && phase_ > 0 && engine_.settled()) {
            ++next_, phase_ = 0;  // settled before its time ran out
            continue;
        }
        if (phase_ < steps) {
            stepOf(c, phase_++);
            // Moves on together with the last step. For a tap, the first call makes phase 0 and
            // the second makes phase 1, after which the next command starts again from 0.
            if (phase_ == steps) ++next_, phase_ = 0;
            return true;
        }
        ++next_, phase_ = 0;  // `wait 0`
    }
    return false;
}

std::optional<ScriptError> ScriptPlayer::snapshotCommand(const ScriptCommand& c) {
    if (!snapshots_) {
        ++next_;
        return ScriptError{c.line, "snapshots are kept only by a headless run"};
    }
    if (c.name == "snapshot") {
        // This can return in two situations: in the session that took the snapshot, without a
        // continuation, and later in a copy woken by a restore, with the text that restore handed
        // over.
        const SnapshotOutcome outcome = snapshots_->take(c.word);
        if (outcome.error) return ++next_, ScriptError{c.line, *outcome.error};
        // A copy woken by a restore goes on after the `restore` line.
        next_ = outcome.continuation ? std::stoul(*outcome.continuation) : next_ + 1;
        phase_ = 0;
        return std::nullopt;
    }
    // A restore at index 7 hands over "8", so the woken copy continues behind it and does not meet
    // the same `restore` again. Coming back from this call means that the restore failed, and the
    // text is the reason.
    const std::string why = snapshots_->restore(c.word, std::to_string(next_ + 1));
    ++next_;
    return ScriptError{c.line, why};
}

// Once the game has quit, no input can reach it, so the remaining commands are passed over except
// those that check or write its final state. A recording of a game that ended itself still gets
// its digest compared this way.
void ScriptPlayer::checkAfterQuit() {
    for (; next_ < commands_.size() && !error_; ++next_) {
        const ScriptCommand& c = commands_[next_];
        if (c.name == "quit") break;
        if (c.name == "digest" || writesOnly(c)) error_ = actAtOnce(c);
    }
}

// Posts what this phase of the command calls for, then makes the step that delivers it. The phase
// counts from 0 and stays below stepsOf(c).
void ScriptPlayer::stepOf(const ScriptCommand& c, std::uint64_t phase) {
    auto f = [&](std::size_t i) { return static_cast<float>(c.numbers[i]); };
    if (c.name == "tap") {
        engine_.postTouch(phase == 0 ? TouchPhase::began : TouchPhase::ended, f(0), f(1));
    } else if (c.name == "drag") {
        const std::uint64_t moves = dragMoves(c);
        if (phase == 0) {
            engine_.postTouch(TouchPhase::began, f(0), f(1));
        } else if (phase <= moves) {
            // With 6 moves from x 100 to x 220, phase 3 gives t = 0.5 and x 160. Phase 6 gives t =
            // 1, so the touch is already at the end point when the next step lifts it.
            float t = static_cast<float>(phase) / static_cast<float>(moves);
            engine_.postTouch(TouchPhase::moved, f(0) + (f(2) - f(0)) * t, f(1) + (f(3) - f(1)) * t);
        } else {
            engine_.postTouch(TouchPhase::ended, f(2), f(3));
        }
    } else if (c.name != "wait" && c.name != "until") {
        post(engine_, c);
    }
    engine_.step();
}

std::optional<ScriptError> ScriptPlayer::actAtOnce(const ScriptCommand& c) {
    if (c.queued) {
        // Only posted: the input waits for the next command that makes a step, together with
        // others queued before it.
        post(engine_, c);
    } else if (c.name == "alert") {
        int index = static_cast<int>(c.numbers[0]);
        if (!alerts_.any()) return ScriptError{c.line, "no alert is open"};
        if (!alerts_.press(index)) {
            return ScriptError{c.line, "the front alert has no button " + std::to_string(index)};
        }
        // Noted only after the press succeeded, so a refused press is not reported as an input.
        // The press went straight to the alerts, not through one of the engine's post calls.
        engine_.noteInput(AlertPressInput{index});
    } else if (c.name == "answer") {
        // An answer makes sense only while the recorded ones stand in for the network.
        if (!engine_.http().replaying()) {
            return ScriptError{c.line, kAnswerOutsideReplay};
        }
        std::string why;
        engine_.http().supplyAnswer(*readAnswerWords(c.word, why));
    } else if (c.name == "shot") {
        // Steps made since the last drawing would be missing from the picture without this.
        engine_.render();
        if (!engine_.renderer().savePng(c.path)) return ScriptError{c.line, "cannot write " + c.path};
    } else if (c.name == "state" && c.path == kStandardOutput) {
        std::cout << (c.word == "level" ? levelDumpText(engine_) : stateDumpText(engine_, kWrittenDump));
        std::cout.flush();
        // Tested after the flush, because a write that was only buffered may fail as late as then.
        if (!std::cout) return ScriptError{c.line, "cannot write the state to standard output"};
    } else if (c.name == "state") {
        std::ofstream out(c.path, std::ios::out | std::ios::trunc);
        if (out) out << stateDumpText(engine_, kWrittenDump);
        if (!out) return ScriptError{c.line, "cannot write " + c.path};
    } else if (c.name == "digest") {
        // The digest covers the state at this point, after every step made by the lines above it.
        std::string now = stateDigest(engine_);
        if (now != c.word) {
            return ScriptError{c.line,
                               "the game diverged from the recording: the final state's digest is " + now +
                                   ", the recording's " + c.word,
                               true};
        }
    }
    return std::nullopt;  // head commands: the game's start-up has read them
}

// True when a digest comes after the last command that could change the game. "tap, digest, shot"
// is checked, while "digest, wait" is not, because the wait moves the game past what was compared.
// Commands behind `quit` are never reached and do not count.
bool scriptEndsChecked(const std::vector<ScriptCommand>& commands) {
    bool checked = false;
    for (const ScriptCommand& c : commands) {
        if (c.name == "quit") break;
        if (c.name == "digest") {
            checked = true;
        } else if (!c.head && !writesOnly(c)) {
            checked = false;
        }
    }
    return checked;
}

std::optional<ScriptError> runScript(Engine& engine, Alerts& alerts, const std::vector<ScriptCommand>& commands) {
    ScriptPlayer player(engine, alerts, commands);
    // The body is empty because advance() does the work. The live mode comes through here with one
    // command at a time, each with a new player, so a command cannot leave anything in the player
    // for the next.
    while (player.advance()) {
    }
    return player.error();
}

std::string stateDumpText(Engine& engine, DumpOptions options) {
    // The newline is part of the text stateDigest hashes; changing it would make every recorded
    // digest fail.
    return engine.stateText(options) + '\n';
}

std::string levelDumpText(Engine& engine) {
    return engine.levelStateText(kWrittenDump) + '\n';
}

// The "sha256 " prefix belongs to the result: a `digest` command compares the whole text with its
// argument.
std::string stateDigest(Engine& engine) { return "sha256 " + sha256Hex(stateDumpText(engine)); }

}  // namespace engine
