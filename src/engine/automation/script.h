#pragma once
// The script language of the headless mode: one command a line, '#' starts a comment
// (outside double quotes: inside them it is data); coordinates are content units.
//   wait MS | tap X Y | down X Y | move X Y | up X Y | cancel X Y | drag X1 Y1 X2 Y2 MS
//   key NAME | pad BUTTON | text WORDS | stick X Y | alert N | suspend | resume | minimize
//   restore
//   unfocus | focus | exit | shot FILE.png | state FILE.json | quit
//   state -          the state dump to standard output
//   queue INPUT      posts the input without a step of its own: the next step delivers it
//                    with whatever comes next (a recording's inputs that shared a step)
//   digest sha256 HEX   the final state's digest: a different one stops the script (diverged)
//   answer N ok|failed STATUS [BASE64]   a recording's answer to the session's Nth network
//                    request (the body, or a download's file): the next step delivers it
//                    (a blocking request takes it at once); only a replay has them
// A recording opens with a head, before any other command, that the game reads before it
// starts; its commands are the game's, which it gives the parser (ScriptHead). The table of
// every command is script_grammar.h.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/script_grammar.h"
#include "engine/core/engine.h"

namespace engine {

class Alerts;
class Engine;
class Snapshots;

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<double> numbers;
    std::string path;     // shot, state
    std::string word;     // key: the key's name; pad: the button's; head commands and digest: the rest
    bool queued = false;  // `queue INPUT`: posted without a step
    bool head = false;    // a command of the recording's head, which the game's start-up reads
};

struct ScriptError {
    int line = 0;
    std::string reason;
    bool diverged = false;  // a digest that does not match: the game went another way
};

// `state -`: the dump goes to standard output; `state - level`: only its level section.
inline constexpr const char* kStandardOutput = "-";
inline constexpr const char* kLevelToStandardOutput = "- level";

// What `state` writes: the whole dump, the fields for bots included (the digest leaves
// them out).
inline constexpr DumpOptions kWrittenDump{true};

// `snapshot NAME` or `restore NAME` (not the window's `restore`).
bool isSnapshotCommand(const ScriptCommand& command);

// Why `answer` fails in a script that is no recording.
inline constexpr const char* kAnswerOutsideReplay =
    "'answer' gives a recorded network answer: only a recording (a script with a head) replays them";

// Parses a whole script; the first bad line is reported with its number and the reason.
// `head`'s commands come before every other command.
std::vector<ScriptCommand> parseScript(std::istream& in, std::optional<ScriptError>& error,
                                       const ScriptHead& head = {});
// One line on its own (the live mode): nothing for a blank line or a comment, or for a bad
// line, which sets `error`.
std::optional<ScriptCommand> parseScriptLine(const std::string& text, int lineNumber,
                                             std::optional<ScriptError>& error, const ScriptHead& head = {});

// Carries out commands on the engine one step at a time, so that a window can pace them
// in real time; runScript runs them all at once. `alert N` presses a button of `alerts`.
class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, Alerts& alerts, const std::vector<ScriptCommand>& commands)
        : engine_(engine), alerts_(alerts), commands_(commands) {}

    // Carries out the commands that act at once, then the next step of the engine; false
    // when the script has ended, at `quit` or at a command that failed (error()). Once
    // the game has quit (Engine::quit) no input is left to give: only the script's state
    // dumps, shots and digest are still carried out, on the state the game ended in.
    bool advance();
    // Hands over the recording's network answers that come before its first step, which
    // requests made at start-up (a blocking connectivity check) take: call before start-up.
    void supplyAnswersBeforeStart();
    // Where `snapshot` and `restore` keep and find the session's copies; without them the
    // two commands fail. Not owned.
    void setSnapshots(Snapshots* snapshots) { snapshots_ = snapshots; }
    const std::optional<ScriptError>& error() const { return error_; }
    bool ended() const { return ended_; }  // advance() has given false

private:
    bool carryOut();
    // A network answer the replay could not match ends the script as diverged.
    void noteNetworkDivergence();
    void checkAfterQuit();
    std::optional<ScriptError> actAtOnce(const ScriptCommand& command);
    void stepOf(const ScriptCommand& command, std::uint64_t phase);
    // `snapshot` or `restore`: moves on to the command to carry out next.
    std::optional<ScriptError> snapshotCommand(const ScriptCommand& command);

    Engine& engine_;
    Alerts& alerts_;
    const std::vector<ScriptCommand>& commands_;
    std::size_t next_ = 0;       // the command being carried out
    std::uint64_t phase_ = 0;    // the steps of it already made
    std::optional<ScriptError> error_;
    bool ended_ = false;
    Snapshots* snapshots_ = nullptr;
};

// Whether the script's end is checked: before any `quit`, a `digest` comes after every
// command that acts on the game (only `state` and `shot` may follow it). A replay that is
// not checked says so.
bool scriptEndsChecked(const std::vector<ScriptCommand>& commands);

// Runs commands on the engine; returns the error of the first command that fails (an
// alert to press that is not there, a file that cannot be written, a digest that differs).
std::optional<ScriptError> runScript(Engine& engine, Alerts& alerts, const std::vector<ScriptCommand>& commands);

// The state dump as `state FILE` writes it, and its digest as a recording's last line
// names it ("sha256 HEX").
// The digest covers the dump without the fields for bots, as every recording has it.
std::string stateDumpText(Engine& engine, DumpOptions options = {});
std::string stateDigest(Engine& engine);
// The level section alone (`state - level`), with the fields for bots.
std::string levelDumpText(Engine& engine);

}  // namespace engine
