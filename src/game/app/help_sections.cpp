/*
 * Builds the middle part of the help text: the scenes, the keys, the files and the environment
 * variables. The scene names come from the catalogue at run time and are wrapped to a fixed width;
 * the rest is fixed text with its line breaks made by hand, so it has to be edited along with the
 * keys and paths it describes.
 */
#include "game/app/help_sections.h"

#include <string>
#include <vector>

#include "game/app/scene_catalogue.h"

namespace game {
namespace {

// Counts the characters of a line without its newline, and binds only the wrapped list.
constexpr std::size_t kLineWidth = 96;

// `names` after `lead`, comma-separated, wrapped to kLineWidth with `indent` spaces before
// each further line.
std::string wrappedList(const std::string& lead, const std::vector<std::string>& names, std::size_t indent) {
    // `text` collects the finished lines and `line` is the one being filled; the return joins
    // them, so an empty list still gives the lead and a newline.
    std::string text, line = lead;
    bool lineHasName = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The comma belongs to the name before the width is measured, so it cannot stick out past
        // the limit.
        const std::string name = names[i] + (i + 1 < names.size() ? "," : "");
        // The 1 is the space before the name: on a line of 90, a name of 5 with its comma makes 96
        // and stays, one of 6 makes 97 and wraps. The first name on a line is never wrapped, so
        // one longer than the width does not leave an empty line behind.
        if (lineHasName && line.size() + 1 + name.size() > kLineWidth) {
            text += line + "\n";
            line = std::string(indent, ' ');
            lineHasName = false;
        }
        line += (lineHasName ? " " : "") + name;
        lineHasName = true;
    }
    return text + line + "\n";
}

}  // namespace

std::string helpSections() {
    // The indent of 2 matches the hand-made continuation lines below.
    return wrappedList("Scenes (--scene NAME): ", sceneNames(), 2) +
           "\n"
           "Keys: Escape or Backspace does what the screen's back button does (in a level: pause and\n"
           "  resume); P pauses and resumes a level; Tab, Shift+Tab and the arrows move the focus ring\n"
           "  (in a level the arrows carry the waiting piece, Shift for larger steps); Enter or Space\n"
           "  presses (Space lets a carried piece go); F11 or Alt+Enter switches full screen. On the\n"
           "  main menu Escape asks \"Quit?\"; Ctrl+Q quits from any screen.\n"
           "Gamepad: the D-pad or the left stick move, A presses, B goes back, Start pauses, the right\n"
           "  trigger takes larger steps, the shoulders move as Tab does.\n"
           "\n"
           "Files, in the data directory ($XDG_DATA_HOME/brimble, else ~/.local/share/brimble, or\n"
           "  --data-dir): gameData.txt, levelInfo.txt and data.db (the saved game, the progress, the\n"
           "  level records), desktop.json (full screen or not), last-session.replay and\n"
           "  previous-session.replay (the last two window sessions), brimble.lock (held while a game\n"
           "  runs on the directory), runs/level-N.run (the best run of each level), runs/endless-ID.run\n"
           "  and runs/daily-ID.run (the run of each high score); and\n"
           "  ~/.config/brimble/secrets.json (the player's own secrets).\n"
           "Environment: XDG_DATA_HOME, XDG_CONFIG_HOME (where brimble/secrets.json is looked for),\n"
           "  BRIMBLE_ASSETS (the asset directory), BRIMBLE_SETTINGS (the link settings file without\n"
           "  --settings), BRIMBLE_SOCIAL_TOKEN and BRIMBLE_ADVERT_SIGNATURE (the player's own secrets),\n"
           "  BRIMBLE_EXIT_AFTER_FIRST_FRAME (benchmarks: print the first frame's time and end).\n"
           "\n";
}

}  // namespace game
