/*
 * Holds the help text and the parser of the arguments. The parser walks the arguments once, left
 * to right, fills a CommandLine and throws std::invalid_argument at the first fault, with a
 * message fit for the player. It checks the form of single values and one clash between options;
 * it opens no file and looks up no scene or pack. The help is written by hand beside it, so a new
 * option needs a branch in the parser and a line in the text.
 */
#include "game/app/command_line.h"

#include <stdexcept>

#include "engine/automation/script_grammar.h"
#include "engine/base/parse_number.h"
#include "game/app/help_sections.h"

namespace game {

// Adjacent literals join into one at compile time; the `+` signs appear where the scene, key and
// file sections and the script grammar's own text are put in between. Those parts come from
// functions, so they follow their tables and not this text.
std::string usage(const engine::ScriptHead& recordingHead) {
    return "usage: brimble [--headless] [--script FILE|-] [--scene NAME] [--data-dir DIR] [--temp-dir DIR]\n"
           "               [--settings FILE] [--seed N] [--trace FILE] [--scale F] [--fullscreen|--windowed]\n"
           "               [--version] [--help] [--record FILE] [--replay FILE] [--interactive]\n"
           "               [--output-dir DIR] [--replace-own-saves] [--pack-level ID:N]\n"
           "       brimble --check-level FILE | --import FILE [--data-dir DIR]\n"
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
           "  --fullscreen     start in full screen (F11 or Alt+Enter switches; the choice is kept)\n"
           "  --windowed       start in a window\n"
           "  --version        print the name and version\n"
           "  --record FILE    record the session (every input, the start and the final digest) as a script\n"
           "  --replay FILE    play a recording in the window in real time; Escape stops it\n"
           "                   (the window always records into DATA-DIR/last-session.replay)\n"
           "  --interactive    headless: one command a line from standard input, one JSON answer a line\n"
           "  --output-dir DIR where a replay's 'state NAME' and 'shot NAME' write (a plain file name each;\n"
           "                   without it a replay writes only 'state -', to standard output)\n"
           "  --replace-own-saves  a replay with --data-dir may lay its saves over the player's own\n"
           "                   data directory (refused without it)\n"
           "  --pack-level ID:N start level N of the level pack ID (\"brimble\" is the built-in one)\n"
           "  --check-level FILE  check a level pack: every fault with its level and field, every\n"
           "                   proof replayed; exit 0 valid and proven, 2 malformed, 4 a proof not won\n"
           "  --import FILE    check a level pack and copy it into DATA-DIR/levels (refused, exit 1,\n"
           "                   when a pack of its id is there; exit 2 when it is malformed)\n"
           "\n" +
           helpSections() + engine::scriptUsageText(recordingHead) +
           "Live mode (--interactive): every line gets one JSON line, {\"ok\":true} or\n"
           "  {\"ok\":false,\"error\":\"...\"}; 'state -' answers with the state dump itself.\n"
           "\n"
           "Exit codes: 0 done, 1 no window or another failure, 2 bad command line, settings, scene or\n"
           "script (\"LINE: reason\" on stderr), 3 missing asset, 4 a replay that diverged from its\n"
           "recording (its final state's digest differs, or the game made other network requests),\n"
           "5 a replay that ran to its end unchecked (no digest after its last input), 6 a window replay\n"
           "stopped by the player.\n";
}


// An option given twice keeps its last value: `--seed 1 --seed 2` leaves 2. Options without a
// value just set their flag again.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cl;
    // Takes the argument after option `i` and moves `i` onto it, by reference, so that the loop
    // goes on behind the value. With argc 3 and the option at index 2 there is nothing left and it
    // throws. The value is taken whatever it looks like, which is how `--script -` gets its "-".
    auto value = [&](int& i, const std::string& option) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
        return argv[++i];
    };
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line still throws even
            // though help was asked for.
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--fullscreen" || arg == "--windowed") {
            const bool fullscreen = arg == "--fullscreen";
            // Repeating the same choice is accepted; only the opposite one throws. The optional
            // tells "not given" from `--windowed`, which is stored as false.
            if (cl.fullscreen && *cl.fullscreen != fullscreen) {
                throw std::invalid_argument("--fullscreen and --windowed cannot both be given");
            }
            cl.fullscreen = fullscreen;
        } else if (arg == "--script") {
            cl.script = value(i, arg);
        } else if (arg == "--scene") {
            cl.scene = value(i, arg);
            // An empty name is refused here because further on an empty scene means the menu, so
            // the mistake would pass unnoticed.
            if (cl.scene->empty()) throw std::invalid_argument("--scene needs a name");
        } else if (arg == "--data-dir") {
            cl.dataDir = value(i, arg);
        } else if (arg == "--temp-dir") {
            cl.tempDir = value(i, arg);
        } else if (arg == "--settings") {
            cl.settings = value(i, arg);
        } else if (arg == "--record") {
            cl.record = value(i, arg);
        } else if (arg == "--replay") {
            cl.replay = value(i, arg);
        } else if (arg == "--output-dir") {
            cl.outputDir = value(i, arg);
        } else if (arg == "--replace-own-saves") {
            cl.replaceOwnSaves = true;
        } else if (arg == "--check-level") {
            cl.checkLevel = value(i, arg);
        } else if (arg == "--import") {
            cl.importPack = value(i, arg);
        } else if (arg == "--pack-level") {
            std::string text = value(i, arg);
            // The last colon divides the text, so an id may hold colons itself: "a:b:7" is level 7
            // of "a:b".
            const auto colon = text.rfind(':');
            std::uint64_t place = 0;
            // The missing colon must be tested first: npos + 1 wraps to 0, and a bare "7" would
            // then be parsed as a level without a pack. ":5" fails for its empty id, and
            // "brimble:0" and "brimble:101" fail the range.
            if (colon == std::string::npos || colon == 0 || !engine::parseUnsigned(text.substr(colon + 1), place) ||
                place < 1 || place > 100) {
                throw std::invalid_argument("--pack-level needs ID:N, a pack id and a level from 1 to 100, not '" + text + "'");
            }
            // The text is kept whole; the parsed number serves only the check above. Whether such
            // a pack exists is not asked here.
            cl.packLevel = text;
        } else if (arg == "--interactive") {
            cl.interactive = true;
        } else if (arg == "--trace") {
            cl.trace = value(i, arg);
        } else if (arg == "--seed") {
            std::string text = value(i, arg);
            std::uint64_t seed = 0;
            // The number goes into a local first, so cl.seed stays unset unless the text parses;
            // unset means a seed from the clock, which is not the same as a seed of 0.
            if (!engine::parseUnsigned(text, seed)) {
                throw std::invalid_argument("--seed needs a whole number, not '" + text + "'");
            }
            cl.seed = seed;
        } else if (arg == "--scale") {
            std::string text = value(i, arg);
            double scale = 0;
            // The limits are tested on the double before it is narrowed to float: 8 passes, 0 and
            // 8.5 do not.
            if (!engine::parseNumber(text, scale) || scale <= 0 || scale > 8) {
                throw std::invalid_argument("--scale needs a number above 0 and at most 8, not '" + text + "'");
            }
            cl.scale = static_cast<float>(scale);
        } else {
            // There are no positional arguments, so a bare file name such as `level.json` ends
            // here too.
            throw std::invalid_argument("unknown option '" + arg + "'");
        }
    }
    // Options that depend on each other come back as given: `--script` without `--headless` parses
    // without a complaint here.
    return cl;
}

}  // namespace game
