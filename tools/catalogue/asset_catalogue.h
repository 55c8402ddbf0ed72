#pragma once
// Every image and sound the game ships: file name, display size (the largest size at which
// the game shows it) and the recipe that draws or plays it. The generators write exactly
// these files and the asset tests check exactly these files, so this is the one list.
// Header-only and free of any drawing code, so that tests can include it on its own.
#include <array>
#include <string>
#include <string_view>

namespace brimble::assets {

// How an image is drawn. Recipes with a label take the text from `ImageSpec::text`.
enum class Recipe {
    piece,          // a shape of the catalogue, key in `text`
    helpPiece,      // a small demonstration box of the help pages
    button,         // a pill button with a label
    iconButton,     // a square button with a pictogram (`text` names it)
    toggle,         // a sound or music toggle, on or off by `tone`
    label,          // a small caption without a button frame
    heading,        // a large title word on a ribbon
    fieldBackground,
    menuBackground,
    helpBackground,
    panel,          // a result panel; its title in `text`
    tile,           // the open level tile
    lockedTile,
    star,
    digit,          // a count-down digit
    baseSlab,
    redLine,
    hudPill,        // the supply counter's backdrop
    hudClock,       // the clock's backdrop
    nextBox,
    hand,
    bomb,
    explosion,
    instruction,    // words and a small picture, text in `text`
    ratingTitle,
    banner,         // a strip for another game; its number in `text`
    windowMargin,   // the desktop window's margins beside the content
    appIcon,        // the desktop icon (its "@2x" twin is the 512 by 512 one)
    focusCorner,    // the top-left corner of the keyboard's focus ring (turned for the others)
    skyTile,        // one screen of the endless run's sky above the field, its place (1 up) in `text`
    heightMark,     // a notch at the edge of the endless run's sky, a height marked beside it
    editorButton,   // a level editor control's cream face, its label drawn over it by the game
    shapeToggle,    // a level editor shape switch: lit and raised (green) or dark and sunken (off)
    fieldFrame,     // the frame round the level editor's small picture of the field
    lineHandle,     // a grip on a line of that picture: `text` names the line, target or bottom
};

// The colour family of a button or toggle; `off` draws a toggle in its off state.
enum class Tone { none, green, orange, red, purple, teal, off };

struct ImageSpec {
    std::string_view file;
    int width;
    int height;
    Recipe recipe;
    std::string_view text = {};
    Tone tone = Tone::none;
};

inline constexpr std::array kImages = {
    // Menu.
    ImageSpec{"menuBack.png", 320, 480, Recipe::menuBackground},
    ImageSpec{"play.png", 146, 52, Recipe::button, "PLAY", Tone::green},
    ImageSpec{"menuHelp.png", 146, 52, Recipe::button, "HELP", Tone::orange},
    ImageSpec{"menuMusic.png", 58, 38, Recipe::toggle, "music", Tone::teal},
    ImageSpec{"menuMusic-0ff.png", 58, 38, Recipe::toggle, "music", Tone::off},
    ImageSpec{"menuSound.png", 58, 38, Recipe::toggle, "sound", Tone::teal},
    ImageSpec{"menuSound-off.png", 58, 38, Recipe::toggle, "sound", Tone::off},
    ImageSpec{"more-apps.png", 92, 40, Recipe::button, "MORE APPS", Tone::purple},
    ImageSpec{"rate-us.png", 75, 36, Recipe::button, "RATE US", Tone::orange},
    ImageSpec{"e-mail.png", 42, 38, Recipe::iconButton, "mail", Tone::orange},
    ImageSpec{"facebook.png", 42, 38, Recipe::iconButton, "people", Tone::purple},
    ImageSpec{"twitter.png", 42, 38, Recipe::iconButton, "bubble", Tone::teal},
    ImageSpec{"share-on.png", 78, 14, Recipe::label, "SHARE ON"},
    ImageSpec{"more-levels.png", 80, 30, Recipe::button, "MORE LEVELS", Tone::purple},
    // Level packs: their list and a pack's level grid.
    ImageSpec{"packs-title.png", 230, 50, Recipe::heading, "LEVEL PACKS"},
    ImageSpec{"pack-row.png", 280, 58, Recipe::tile},
    ImageSpec{"page-prev.png", 64, 30, Recipe::button, "PREV", Tone::orange},
    ImageSpec{"page-next.png", 64, 30, Recipe::button, "NEXT", Tone::orange},
    ImageSpec{"proven-mark.png", 56, 16, Recipe::button, "PROVEN", Tone::green},
    // Level selection.
    ImageSpec{"back.png", 320, 480, Recipe::fieldBackground},
    ImageSpec{"level-select.png", 230, 50, Recipe::heading, "SELECT LEVEL"},
    ImageSpec{"1-level.png", 59, 44, Recipe::tile},
    ImageSpec{"lock-level.png", 56, 44, Recipe::lockedTile},
    // Watching a level's best run: the mark on its tile, and the banner over the run.
    ImageSpec{"watch-run.png", 22, 18, Recipe::iconButton, "play", Tone::green},
    ImageSpec{"watching-banner.png", 220, 30, Recipe::heading, "WATCHING BEST RUN"},
    ImageSpec{"star-active.png", 42, 38, Recipe::star, "gold"},
    ImageSpec{"star-deactive.png", 42, 38, Recipe::star, "grey"},
    ImageSpec{"back-btn.png", 36, 30, Recipe::iconButton, "back", Tone::orange},
    // The level editor: its controls' faces, the frame of its field's picture, the lines' grips.
    ImageSpec{"editor-wide.png", 200, 28, Recipe::editorButton},
    ImageSpec{"editor-button.png", 110, 28, Recipe::editorButton},
    ImageSpec{"editor-square.png", 28, 28, Recipe::editorButton},
    ImageSpec{"editor-shape-on.png", 30, 30, Recipe::shapeToggle, {}, Tone::green},
    ImageSpec{"editor-shape-off.png", 30, 30, Recipe::shapeToggle, {}, Tone::off},
    ImageSpec{"editor-field.png", 136, 200, Recipe::fieldFrame},
    ImageSpec{"target-handle.png", 24, 16, Recipe::lineHandle, "target"},
    ImageSpec{"bottom-handle.png", 24, 16, Recipe::lineHandle, "bottom"},
    // Help and hints.
    ImageSpec{"help-back-ground.png", 320, 480, Recipe::helpBackground},
    ImageSpec{"1st.png", 47, 42, Recipe::helpPiece, "purple"},
    ImageSpec{"3rd.png", 34, 30, Recipe::helpPiece, "red"},
    ImageSpec{"2n.png", 47, 42, Recipe::helpPiece, "green"},
    ImageSpec{"hand.png", 62, 82, Recipe::hand},
    ImageSpec{"helpNext.png", 74, 34, Recipe::button, "NEXT", Tone::green},
    ImageSpec{"prev.png", 74, 34, Recipe::button, "PREV", Tone::orange},
    ImageSpec{"helpBack.png", 54, 46, Recipe::iconButton, "back", Tone::orange},
    ImageSpec{"count1.png", 58, 94, Recipe::digit, "1"},
    ImageSpec{"count2.png", 58, 94, Recipe::digit, "2"},
    ImageSpec{"count3.png", 58, 94, Recipe::digit, "3"},
    ImageSpec{"count4.png", 58, 94, Recipe::digit, "4"},
    ImageSpec{"count5.png", 58, 94, Recipe::digit, "5"},
    // The level scene.
    ImageSpec{"base-box.png", 260, 20, Recipe::baseSlab},
    ImageSpec{"score.png", 90, 28, Recipe::hudPill},
    ImageSpec{"time.png", 84, 26, Recipe::hudClock},
    ImageSpec{"line.png", 320, 2, Recipe::redLine},
    ImageSpec{"focus-corner.png", 12, 12, Recipe::focusCorner},
    ImageSpec{"next-object-box.png", 42, 35, Recipe::nextBox},
    ImageSpec{"tap-to-continue.png", 164, 42, Recipe::button, "CLICK TO START", Tone::green},
    ImageSpec{"pause.png", 25, 25, Recipe::iconButton, "pause", Tone::orange},
    ImageSpec{"resume.png", 164, 48, Recipe::button, "RESUME", Tone::green},
    ImageSpec{"level-1-instration.png", 296, 290, Recipe::instruction, "level1"},
    ImageSpec{"level-3-text.png", 284, 118, Recipe::instruction, "level3"},
    ImageSpec{"level-5-text.png", 290, 160, Recipe::instruction, "level5"},
    ImageSpec{"level-11-text.png", 296, 118, Recipe::instruction, "level11"},
    ImageSpec{"level-12-text.png", 284, 118, Recipe::instruction, "level12"},
    ImageSpec{"1.png", 56, 49, Recipe::piece, "1"},
    ImageSpec{"2.png", 57, 39, Recipe::piece, "2"},
    ImageSpec{"3.png", 58, 50, Recipe::piece, "3"},
    ImageSpec{"4.png", 55, 55, Recipe::piece, "4"},
    ImageSpec{"5.png", 41, 53, Recipe::piece, "5"},
    ImageSpec{"6.png", 44, 38, Recipe::piece, "6"},
    ImageSpec{"7.png", 44, 38, Recipe::piece, "7"},
    ImageSpec{"8.png", 69, 63, Recipe::piece, "8"},
    ImageSpec{"n1.png", 38, 48, Recipe::piece, "n1"},
    ImageSpec{"n2.png", 37, 49, Recipe::piece, "n2"},
    ImageSpec{"n3.png", 50, 51, Recipe::piece, "n3"},
    ImageSpec{"n4.png", 59, 31, Recipe::piece, "n4"},
    ImageSpec{"n5.png", 55, 50, Recipe::piece, "n5"},
    ImageSpec{"fireObject.png", 45, 75, Recipe::bomb},
    ImageSpec{"explosion.png", 68, 54, Recipe::explosion},
    // Pause overlay.
    ImageSpec{"pause-text.png", 160, 74, Recipe::heading, "PAUSED"},
    ImageSpec{"replay.png", 164, 48, Recipe::button, "RETRY", Tone::orange},
    ImageSpec{"help.png", 164, 48, Recipe::button, "HELP", Tone::purple},
    ImageSpec{"quit.png", 164, 48, Recipe::button, "QUIT", Tone::red},
    ImageSpec{"music-on.png", 52, 36, Recipe::toggle, "music", Tone::teal},
    ImageSpec{"music-off.png", 52, 36, Recipe::toggle, "music", Tone::off},
    ImageSpec{"sound-on.png", 52, 36, Recipe::toggle, "sound", Tone::teal},
    ImageSpec{"sound-off.png", 52, 36, Recipe::toggle, "sound", Tone::off},
    // Results.
    ImageSpec{"levelCompBack.png", 299, 232, Recipe::panel, "LEVEL COMPLETE!"},
    ImageSpec{"gameCompBack.png", 309, 278, Recipe::panel, "ALL LEVELS DONE!"},
    ImageSpec{"gameover_back.png", 296, 252, Recipe::panel, "LEVEL FAILED"},
    ImageSpec{"menu.png", 93, 41, Recipe::button, "MENU", Tone::purple},
    ImageSpec{"replay (2).png", 114, 42, Recipe::button, "REPLAY", Tone::orange},
    ImageSpec{"next.png", 90, 40, Recipe::button, "NEXT", Tone::green},
    ImageSpec{"level.png", 114, 42, Recipe::button, "LEVELS", Tone::purple},
    // The endless run, the daily challenge and the high scores.
    ImageSpec{"endless.png", 80, 30, Recipe::button, "ENDLESS", Tone::purple},
    ImageSpec{"endless-title.png", 230, 50, Recipe::heading, "ENDLESS"},
    ImageSpec{"endless-run.png", 164, 48, Recipe::button, "ENDLESS RUN", Tone::green},
    ImageSpec{"daily.png", 164, 48, Recipe::button, "DAILY", Tone::orange},
    ImageSpec{"scores.png", 164, 48, Recipe::button, "SCORES", Tone::purple},
    ImageSpec{"scores-small.png", 93, 41, Recipe::button, "SCORES", Tone::teal},
    ImageSpec{"scores-title.png", 230, 50, Recipe::heading, "HIGH SCORES"},
    ImageSpec{"run-over.png", 296, 252, Recipe::panel, "RUN OVER"},
    ImageSpec{"endless-sky-1.png", 320, 480, Recipe::skyTile, "1"},
    ImageSpec{"endless-sky-2.png", 320, 480, Recipe::skyTile, "2"},
    ImageSpec{"endless-sky-3.png", 320, 480, Recipe::skyTile, "3"},
    ImageSpec{"endless-space.png", 320, 480, Recipe::skyTile, "4"},
    ImageSpec{"height-mark.png", 36, 10, Recipe::heightMark},
    // Rating prompt and banners.
    ImageSpec{"title.png", 311, 269, Recipe::ratingTitle},
    ImageSpec{"yes.png", 89, 40, Recipe::button, "YES", Tone::green},
    ImageSpec{"no.png", 89, 40, Recipe::button, "NO", Tone::red},
    ImageSpec{"banner/bottomBanner1.png", 320, 50, Recipe::banner, "1"},
    ImageSpec{"banner/bottomBanner2.png", 320, 50, Recipe::banner, "2"},
    ImageSpec{"banner/bottomBanner3.png", 320, 50, Recipe::banner, "3"},
    ImageSpec{"banner/bottomBanner4.png", 320, 50, Recipe::banner, "4"},
    ImageSpec{"banner/bottomBanner5.png", 320, 50, Recipe::banner, "5"},
    ImageSpec{"banner/bottomBanner6.png", 320, 50, Recipe::banner, "6"},
    // The desktop edition: the window's margins and the icon.
    ImageSpec{"desktop/margin.png", 320, 480, Recipe::windowMargin},
    ImageSpec{"desktop/icon.png", 256, 256, Recipe::appIcon},
    ImageSpec{"desktop/window-icon.png", 64, 64, Recipe::appIcon},  // the title bar's, small to send
};

// The sounds, with the range their length must lie in (seconds, as decoded).
enum class Cue { music, click, hit, complete, failed, highScore, star, tick, explosion, pop };

struct SoundSpec {
    std::string_view file;
    Cue cue;
    double minSeconds;
    double maxSeconds;
};

inline constexpr std::array kSounds = {
    SoundSpec{"background.mp3", Cue::music, 30.0, 90.0},
    SoundSpec{"button_click.mp3", Cue::click, 0.03, 0.5},
    SoundSpec{"Box_hit.mp3", Cue::hit, 0.05, 1.0},
    SoundSpec{"Level_Complete.mp3", Cue::complete, 1.0, 5.0},
    SoundSpec{"level_failed.mp3", Cue::failed, 1.0, 5.0},
    SoundSpec{"EDhigh-scores.mp3", Cue::highScore, 1.0, 5.0},
    SoundSpec{"star_sound.mp3", Cue::star, 0.2, 2.0},
    SoundSpec{"tic_tic_time_alert.mp3", Cue::tick, 0.3, 2.0},
    SoundSpec{"explosion.mp3", Cue::explosion, 0.5, 3.0},
    SoundSpec{"shape_removed.mp3", Cue::pop, 0.1, 1.5},
};

// The scales every image is drawn at: its display size and its "@2x", "@3x" and "@4x"
// twins, so a window of any size draws art at or above its own pixels.
inline constexpr int kImageScales[] = {1, 2, 3, 4};

// "name.png" at `scale`: the file itself at 1, "name@2x.png" at 2, and so on.
inline std::string scaledName(std::string_view file, int scale) {
    std::string name(file);
    if (scale == 1) return name;
    const auto dot = name.rfind('.');
    name.insert(dot == std::string::npos ? name.size() : dot, "@" + std::to_string(scale) + "x");
    return name;
}

}  // namespace brimble::assets
