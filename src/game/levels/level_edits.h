#pragma once
// The edits the level editor makes to one level. Each edit keeps the level within the
// checks a pack file is read with: an edit the checks would refuse leaves the level as it
// was and answers false, so no control can make a level that a pack cannot hold.
#include <string>
#include <vector>

#include "game/levels/level_pack.h"
#include "game/levels/line_limits.h"

namespace game {

inline constexpr float kLineStep = 10;
inline constexpr double kDropDelayStep = 500;
inline constexpr int kSupplyStep = 1;

// A level's name as the player types it: 1 to kLevelNameCharacters characters, and no more
// bytes than a pack file holds for a name (kLongestLevelName).
inline constexpr std::size_t kLevelNameCharacters = 24;

// The names a new level takes first, and that a name's field offers in turn.
const std::vector<std::string>& presetLevelNames();

// A sound new level: the middle base, lines at 150 and 400, a few shapes.
PackLevel newEditedLevel(int place);

// True when the level passes the checks a pack file is read with.
bool levelPassesChecks(const PackLevel& level);

enum class LevelEdit {
    nextBase,
    targetUp, targetDown,
    bottomUp, bottomDown,
    longerDelay, shorterDelay,
    moreSupply, lessSupply,
    nextSpecial,
    nextBlueSquares,
};

// Applies `edit` when the result passes the checks; false (the level unchanged) otherwise.
bool applyLevelEdit(PackLevel& level, LevelEdit edit);
// Names the level `name`, without the spaces at its ends, when that is a name a pack file
// holds (not empty, not all spaces) and not its name already; false (the level unchanged)
// otherwise.
bool renameLevel(PackLevel& level, const std::string& name);
// Switches the shape `key` in or out of the pool; at least one shape stays in.
bool toggleShape(PackLevel& level, const std::string& key);

// How the editor names a level's special object and blue-square rule.
std::string specialLabel(SpecialObjectKind kind);
std::string blueSquaresLabel(BlueSquareForm form);

// The level's two lines, as the editor's field picture drags them.
enum class LevelLine { target, bottom };
float lineY(const LevelRow& row, LevelLine line);
// Where `line` may lie while the other line stays where it is.
LineBounds lineBounds(const LevelRow& row, LevelLine line);
// The allowed height nearest `y`: a whole unit within lineBounds (where the lines already
// break the checks, the line's own height: no move of it mends them).
float landingY(const LevelRow& row, LevelLine line, float y);
// Sets `line` to landingY(y); false, the level unchanged, when the line is there already or
// the checks refuse the result.
bool setLineY(PackLevel& level, LevelLine line, float y);

}  // namespace game
