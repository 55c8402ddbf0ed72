/*
 * Reads the command line and the script language, then drives an Engine either from script
 * commands or from SDL window events. The whole script is checked by parseScript before any of it
 * runs, so runScript indexes each command's numbers without testing them again. In a script, game
 * time moves only by counted calls to engine.step(); the window loop turns elapsed real time into
 * steps and sleeps until the next one is due. Bad options are reported by exception, bad script
 * lines by a ScriptError with the line number.
 */
#include "runner.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine.h"

namespace engine {

// ---- command line ----

std::string usage() {
    // Nothing ties this text to the code: a new option also needs a branch in parseCommandLine,
    // and a new script command an entry in commandShapes.
    return "usage: brimble [--headless] [--script FILE|-] [--scene NAME] [--data-dir DIR] [--temp-dir DIR]\n"
           "               [--settings FILE] [--seed N] [--trace FILE] [--scale F] [--help]\n"
           "\n"
           "  --headless       no window and no audio device; runs the script on a virtual clock\n"
           "  --script FILE|-  the script to run (- reads standard input); needs --headless\n"
           "  --scene NAME     open this scene after start-up instead of \"balance_menu\"\n"
           "  --data-dir DIR   the documents directory (saved games)\n"
           "  --temp-dir DIR   the temporary directory\n"
           "  --settings FILE  the link settings file\n"
           "  --seed N         the seed of every random pick\n"
           "  --trace FILE     write one JSON object a line for each outward effect\n"
           "  --scale F        headless: output pixels per content unit for 'shot' (default 1)\n"
           "\n"
           "Script commands, one a line ('#' starts a comment; coordinates in content units):\n"
           "  wait MS | tap X Y | down X Y | move X Y | up X Y | cancel X Y | drag X1 Y1 X2 Y2 MS\n"
           "  alert N | suspend | resume | shot FILE.png | state FILE.json | quit\n"
           "\n"
           "Exit codes: 0 done, 1 no window or another failure, 2 bad command line, settings, scene or\n"
           "script (\"LINE: reason\" on stderr), 3 missing asset.\n";
}

namespace {

// Digits only, so "-1", "+5" and " 7", which std::stoull would accept, are refused. The largest
// 64-bit value, 18446744073709551615, has 20 digits; a larger number of 20 digits passes the
// length test, and stoull then throws out_of_range, which returns false with `out` untouched.
bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    try {
        std::size_t used = 0;
        out = std::stoull(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// The whole text must be consumed, so "12px" is refused, and isfinite refuses "inf" and "nan",
// which std::stod accepts. `out` may have been written even when the result is false ("12px"
// leaves 12 in it), so callers must test the result first.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Scans left to right, so a repeated option keeps its last value. An unknown option, a missing
// value or a bad number throws std::invalid_argument with text meant for the user.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cl;
    // Takes the index by reference and moves it onto the value, so the loop's own ++i then steps
    // past it: with "--seed 7" at 1 and 2, it returns argv[2] and the loop goes on at 3. The next
    // argument is taken whatever it looks like, which lets "-" through for --script.
    auto value = [&](int& i, const std::string& option) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--script") {
            cl.script = value(i, arg);
        } else if (arg == "--scene") {
            cl.scene = value(i, arg);
            // An empty argument still counts as a value for the helper above, so an empty name has
            // to be caught here.
            if (cl.scene->empty()) throw std::invalid_argument("--scene needs a name");
        } else if (arg == "--data-dir") {
            cl.dataDir = value(i, arg);
        } else if (arg == "--temp-dir") {
            cl.tempDir = value(i, arg);
        } else if (arg == "--settings") {
            cl.settings = value(i, arg);
        } else if (arg == "--trace") {
            cl.trace = value(i, arg);
        } else if (arg == "--seed") {
            std::string text = value(i, arg);
            std::uint64_t seed = 0;
            if (!parseUnsigned(text, seed)) throw std::invalid_argument("--seed needs a whole number, not '" + text + "'");
            cl.seed = seed;
        } else if (arg == "--scale") {
            std::string text = value(i, arg);
            double scale = 0;
            // parseNumber has already refused NaN, which would slip through both comparisons.
            if (!parseNumber(text, scale) || scale <= 0 || scale > 8) {
                throw std::invalid_argument("--scale needs a number above 0 and at most 8, not '" + text + "'");
            }
            cl.scale = static_cast<float>(scale);
        } else {
            throw std::invalid_argument("unknown option '" + arg + "'");
        }
    }
    return cl;
}

// ---- script ----

namespace {

// How checkCommand treats the rest of a line: it must be empty, is split into numbers, or is taken
// whole as one path, which may therefore contain spaces.
enum class ArgKind { none, numbers, path };

// This is 86,400,000 ms, itself allowed. It bounds each wait or drag alone, so a script can last
// longer in total.
constexpr long long kMaxScriptMs = 24LL * 60 * 60 * 1000;  // one day of game time per command

struct CommandShape {
    ArgKind kind;
    std::size_t count;  // numbers expected
    const char* what;   // for the error message
};

// The table is built on the first call and shared afterwards. A command added here also needs
// handling in runScript, where a name that matches no branch does nothing.
const std::map<std::string, CommandShape>& commandShapes() {
    static const std::map<std::string, CommandShape> shapes = {
        {"wait", {ArgKind::numbers, 1, "MS"}},
        {"tap", {ArgKind::numbers, 2, "X Y"}},
        {"down", {ArgKind::numbers, 2, "X Y"}},
        {"move", {ArgKind::numbers, 2, "X Y"}},
        {"up", {ArgKind::numbers, 2, "X Y"}},
        {"cancel", {ArgKind::numbers, 2, "X Y"}},
        {"drag", {ArgKind::numbers, 5, "X1 Y1 X2 Y2 MS"}},
        {"alert", {ArgKind::numbers, 1, "N"}},
        {"suspend", {ArgKind::none, 0, ""}},
        {"resume", {ArgKind::none, 0, ""}},
        {"quit", {ArgKind::none, 0, ""}},
        {"shot", {ArgKind::path, 0, "FILE.png"}},
        {"state", {ArgKind::path, 0, "FILE.json"}},
    };
    return shapes;
}

// Including '\r' lets scripts with Windows line endings parse. Text made only of blanks returns
// early, so `end` is always found below.
std::string trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// Returns the reason a command is refused, or nullopt after storing its path or numbers in it. The
// name must be set and `numbers` empty on entry, because numbers are appended and then counted.
std::optional<std::string> checkCommand(ScriptCommand& command, const std::string& rest) {
    const auto& shapes = commandShapes();
    auto it = shapes.find(command.name);
    if (it == shapes.end()) return "unknown command '" + command.name + "'";
    const CommandShape& shape = it->second;
    // Gives "tap X Y" for tap and plain "quit" for quit, whose `what` is empty.
    std::string usageText = command.name + (shape.what[0] ? std::string(" ") + shape.what : "");
    switch (shape.kind) {
        case ArgKind::none:
            if (!rest.empty()) return "'" + command.name + "' takes no arguments";
            return std::nullopt;
        case ArgKind::path:
            if (rest.empty()) return "'" + command.name + "' needs a file: " + usageText;
            command.path = rest;
            return std::nullopt;
        case ArgKind::numbers: {
            std::istringstream words(rest);
            std::string word;
            while (words >> word) {
                double n = 0;
                if (!parseNumber(word, n)) return "'" + word + "' is not a number in: " + usageText;
                command.numbers.push_back(n);
            }
            if (command.numbers.size() != shape.count) {
                return "'" + command.name + "' needs " + std::to_string(shape.count) +
                       (shape.count == 1 ? " number: " : " numbers: ") + usageText;
            }
            // Only numeric commands leave the switch; the others have returned. Their count has
            // just been matched and is at least 1, so the checks below can read the first and last
            // numbers.
            break;
        }
    }
    if (command.name == "wait" || command.name == "drag") {
        // A time beyond any real session (a typo, or 1e300) would run for ever, or overflow
        // the step count.
        double ms = command.numbers.back();
        // The time is the last number in both shapes: the only one of wait, the fifth of drag.
        // Refusing negatives here also keeps the unsigned cast in stepsFor valid.
        if (ms < 0 || ms > kMaxScriptMs) {
            return "'" + command.name + "' needs a time from 0 to " + std::to_string(kMaxScriptMs) + " ms";
        }
    }
    if (command.name == "alert") {
        double n = command.numbers[0];
        // The upper limit keeps the later cast to int in range, and the floor test refuses 1.5.
        // Whether the alert has such a button is known only when the command runs.
        if (n < 1 || n != std::floor(n) || n > 1000) return "'alert' needs a button number from 1";
    }
    return std::nullopt;
}

// Each touch gets a step of its own, so two touches of a script are never posted within the same
// step.
void touch(Engine& engine, TouchPhase phase, float x, float y) {
    engine.postTouch(phase, x, y);
    engine.step();
}

// Rounds to the nearest step, halves upward: a time worth 2.5 steps gives 3, and one under half a
// step gives none.
std::uint64_t stepsFor(double ms) { return static_cast<std::uint64_t>(std::llround(ms / kStepMs)); }

}  // namespace

// All or nothing: the first bad line sets `error` and returns an empty list. An empty list without
// an error is a script that holds no commands.
std::vector<ScriptCommand> parseScript(std::istream& in, std::optional<ScriptError>& error) {
    std::vector<ScriptCommand> commands;
    error.reset();
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line. A '#' cuts the line
        // wherever it stands, so a path cannot contain one.
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        ScriptCommand command;
        command.line = lineNumber;
        // The line is already trimmed, so the first blank ends the name: "tap 10 20" splits into
        // "tap" and "10 20". With no blank, npos makes the whole line the name.
        auto space = line.find_first_of(" \t");
        command.name = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
        if (auto reason = checkCommand(command, rest)) {
            error = ScriptError{lineNumber, *reason};
            return {};
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

// Runs until the end, a quit or the first failure, and returns nullopt for the first two. What
// earlier commands did stays done after a failure.
std::optional<ScriptError> runScript(Engine& engine, const std::vector<ScriptCommand>& commands) {
    static const std::map<std::string, TouchPhase> touchPhases = {{"down", TouchPhase::began},
                                                                  {"move", TouchPhase::moved},
                                                                  {"up", TouchPhase::ended},
                                                                  {"cancel", TouchPhase::cancelled}};
    for (const auto& c : commands) {
        const auto& n = c.numbers;
        auto f = [&](std::size_t i) { return static_cast<float>(n[i]); };
        if (c.name == "wait") {
            for (std::uint64_t i = stepsFor(n[0]); i > 0; --i) engine.step();
        } else if (c.name == "tap") {
            // Press and release fall in separate steps, so the engine runs one step with the
            // finger down.
            touch(engine, TouchPhase::began, f(0), f(1));
            touch(engine, TouchPhase::ended, f(0), f(1));
        } else if (auto phase = touchPhases.find(c.name); phase != touchPhases.end()) {
            // A lone "down" leaves the touch open for the commands after it, so a long press is
            // written as down, wait, up.
            touch(engine, phase->second, f(0), f(1));
        } else if (c.name == "drag") {
            touch(engine, TouchPhase::began, f(0), f(1));
            // At least one move is made, so even a drag of 0 ms reaches its end point before the
            // finger lifts.
            std::uint64_t moves = std::max<std::uint64_t>(1, stepsFor(n[4]));
            for (std::uint64_t i = 1; i <= moves; ++i) {
                // Starts at i = 1 because the press already stood at the start, and reaches
                // exactly 1 on the last move. With 4 moves from x 0 to 100, the touches land on
                // 25, 50, 75 and 100.
                float t = static_cast<float>(i) / static_cast<float>(moves);
                touch(engine, TouchPhase::moved, f(0) + (f(2) - f(0)) * t, f(1) + (f(3) - f(1)) * t);
            }
            touch(engine, TouchPhase::ended, f(2), f(3));
        } else if (c.name == "alert") {
            int index = static_cast<int>(n[0]);
            // Alerts open and close while the script runs, so this cannot be checked by
            // parseScript. Unlike a touch, pressing a button here takes no step.
            if (!engine.alerts().any()) return ScriptError{c.line, "no alert is open"};
            if (!engine.alerts().press(index)) {
                return ScriptError{c.line, "the front alert has no button " + std::to_string(index)};
            }
        } else if (c.name == "suspend" || c.name == "resume") {
            engine.postAppEvent(c.name == "suspend" ? AppEvent::suspend : AppEvent::resume);
            engine.step();
        } else if (c.name == "shot") {
            // Nothing else in this function renders, so the picture has to be drawn before it is
            // saved.
            engine.render();
            if (!engine.renderer().savePng(c.path)) return ScriptError{c.line, "cannot write " + c.path};
        } else if (c.name == "state") {
            std::ofstream out(c.path, std::ios::out | std::ios::trunc);
            // The replace handler puts a substitute character in place of invalid UTF-8, where the
            // default would throw.
            if (out) out << engine.dumpState().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            if (!out) return ScriptError{c.line, "cannot write " + c.path};
        } else if (c.name == "quit") {
            // Counts as success. The commands after it do not run, though parseScript has already
            // required them to be valid.
            break;
        }
    }
    return std::nullopt;
}

// ---- window loop ----

namespace {

constexpr int kMaxStepsPerFrame = 5;  // after a stall the game slows rather than leaps

// Maps a mouse position in window units to content units, each axis by its own ratio: in a window
// 400 wide, px 100 becomes a quarter of kContentWidth. The max keeps a zero window size from
// dividing by zero.
Vec2 toContent(SDL_Window* window, int px, int py) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(px) * kContentWidth / static_cast<float>(std::max(1, w)),
            static_cast<float>(py) * kContentHeight / static_cast<float>(std::max(1, h))};
}

}  // namespace

// Each pass drains the event queue, runs the steps that are due, draws once and sleeps. Touches
// and app events are posted before the steps of the same pass. It returns only on quit.
int runWindowLoop(Engine& engine, SDL_Window* window) {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    // Real time not yet paid for in steps; what is left under one step carries over to the next
    // pass.
    double owedMs = 0;
    // True while a touch is open. Moves and releases are passed on only then, and a second press
    // is ignored, so each touch the engine sees begins once and ends once.
    bool mouseDown = false;
    bool minimised = false;
    for (;;) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                        mouseDown = true;
                        Vec2 p = toContent(window, e.button.x, e.button.y);
                        engine.postTouch(TouchPhase::began, p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown) {
                        Vec2 p = toContent(window, e.motion.x, e.motion.y);
                        engine.postTouch(TouchPhase::moved, p.x, p.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        Vec2 p = toContent(window, e.button.x, e.button.y);
                        engine.postTouch(TouchPhase::ended, p.x, p.y);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_CLOSE:
                            quit = true;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            if (!minimised) {
                                minimised = true;
                                // The flag makes suspend and resume alternate, however many window
                                // events of the same kind arrive.
                                engine.postAppEvent(AppEvent::suspend);
                            }
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            if (minimised) {
                                minimised = false;
                                engine.postAppEvent(AppEvent::resume);
                            }
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            engine.renderer().resize(e.window.data1, e.window.data2);
                            break;
                        case SDL_WINDOWEVENT_LEAVE:
                            // The button was let go outside the window, so its release never
                            // reached us: the touch ends as cancelled. (While the button is
                            // held, SDL keeps the mouse captured and the release still arrives.)
                            if (mouseDown && !(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) {
                                mouseDown = false;
                                // The point (-1, -1) lies outside the content, whose coordinates
                                // start at 0.
                                engine.postTouch(TouchPhase::cancelled, -1, -1);
                            }
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
        }
        // Acted on only after the queue is drained. The single step gives the engine a turn with
        // the exit event before the loop returns.
        if (quit) {
            engine.postAppEvent(AppEvent::exit);
            engine.step();
            return 0;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // Counter ticks to milliseconds: 30,000,000 ticks at 1,000,000,000 a second are 30 ms.
        owedMs += static_cast<double>(now - last) * 1000.0 / static_cast<double>(frequency);
        last = now;
        int steps = 0;
        while (owedMs >= kStepMs && steps < kMaxStepsPerFrame) {
            engine.step();
            owedMs -= kStepMs;
            ++steps;
        }
        // Time beyond the cap is dropped. Were it kept, a long stall would be followed by many
        // passes of five steps each, with the game running fast until it caught up.
        if (steps == kMaxStepsPerFrame) owedMs = 0;
        // The steps above still run while minimised; only drawing is skipped. The delay replaces
        // the sleep at the end of the loop, which `continue` jumps over.
        if (minimised) {
            SDL_Delay(50);
            continue;
        }
        engine.render();
        // Sleep until the next step is due (a vsynced present has mostly waited already),
        // so the loop does not spin a core drawing the same frame again and again.
        Uint64 drawn = SDL_GetPerformanceCounter();
        double sinceMs = static_cast<double>(drawn - last) * 1000.0 / static_cast<double>(frequency);
        // The time owed and the time spent since `last` both count towards the next step: with a
        // quarter step owed and half a step spent on stepping and drawing, a quarter step remains.
        // When the loop is behind, this is negative, and the test below keeps it from the unsigned
        // cast.
        double untilNextMs = kStepMs - (owedMs + sinceMs);
        if (untilNextMs >= 1) SDL_Delay(static_cast<Uint32>(untilNextMs));
    }
}

}  // namespace engine
