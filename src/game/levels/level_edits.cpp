/*
 * Changes one level in small steps and refuses a step the pack reader would not take back. Each
 * edit works on a copy, which replaces the caller's level only after it has been written to JSON
 * and read back without a fault, so the ranges of delay, supply and pool size are kept by the
 * reader alone. Edits that alter play go through keepIfSound, which also drops the proof; a rename
 * does its own check and keeps it.
 */
#include "game/levels/level_edits.h"

#include <algorithm>
#include <cmath>

#include "game/content_size.h"
#include "game/levels/level_faults.h"
#include "game/levels/level_json.h"
#include "game/levels/level_shapes.h"
#include "game/levels/shape_catalogue.h"

namespace game {
namespace {

// Wraps from the last value to the first, and a value not in the list also starts again at the
// first. `values` must not be empty.
template <typename T>
T nextOf(const std::vector<T>& values, const T& current) {
    auto it = std::find(values.begin(), values.end(), current);
    return it == values.end() || it + 1 == values.end() ? values.front() : *(it + 1);
}

void moveLine(float& offset, float by) { offset += by; }

// The collision form moves with the special object, because the checks refuse obstacleBand without
// the steady obstacle. Any other object gets shared, so a levelOne collision is lost here too.
void cycleSpecial(LevelRow& row) {
    static const std::vector<SpecialObjectKind> kinds{SpecialObjectKind::none, SpecialObjectKind::steadyObstacle,
                                                      SpecialObjectKind::movingObject, SpecialObjectKind::bomb};
    row.special = nextOf(kinds, row.special);
    row.collision = row.special == SpecialObjectKind::steadyObstacle ? CollisionForm::obstacleBand : CollisionForm::shared;
    if (row.special == SpecialObjectKind::steadyObstacle) row.bar = obstacleBarNamed("narrow").value_or(ObstacleBar{});
    // writeLevelJson leaves these settings out for other objects, so clearing them keeps the level
    // in memory equal to what a reload gives.
    if (row.special != SpecialObjectKind::bomb) row.bomb = BombForm{};
}

void cycleBlueSquares(LevelRow& row) {
    static const std::vector<BlueSquareForm> forms{BlueSquareForm::none, BlueSquareForm::marking,
                                                   BlueSquareForm::markingClearsCountingFlag};
    row.blueSquares = nextOf(forms, row.blueSquares);
    // The rule acts on blue squares, so it brings one into the pool.
    if (row.blueSquares != BlueSquareForm::none && std::find(row.pool.begin(), row.pool.end(), "1") == row.pool.end()) {
        // Turning the rule off later leaves this square in the pool. With 26 shapes already there
        // it makes 27, which the reader refuses, so the whole edit fails.
        row.pool.insert(row.pool.begin(), "1");
    }
}

void change(LevelRow& row, LevelEdit edit) {
    switch (edit) {
        case LevelEdit::nextBase:
            row.baseWidth = nextOf(baseWidths(), row.baseWidth);
            row.baseOutline = baseOutlineForWidth(row.baseWidth);
            break;
        // The signs differ because the target offset counts down from the top and the bottom
        // offset up from the bottom: raising a target of 150 gives 140, raising a bottom offset of
        // 400 gives 410.
        case LevelEdit::targetUp: moveLine(row.targetLineOffset, -kLineStep); break;
        case LevelEdit::targetDown: moveLine(row.targetLineOffset, kLineStep); break;
        case LevelEdit::bottomUp: moveLine(row.bottomLineOffset, kLineStep); break;
        case LevelEdit::bottomDown: moveLine(row.bottomLineOffset, -kLineStep); break;
        // No range is tested here: a step down from a delay of 500 gives 0, under the reader's
        // least of 500, and keepIfSound then discards the copy.
        case LevelEdit::longerDelay: row.dropDelayMs += kDropDelayStep; break;
        case LevelEdit::shorterDelay: row.dropDelayMs -= kDropDelayStep; break;
        case LevelEdit::moreSupply: row.supply += kSupplyStep; break;
        case LevelEdit::lessSupply: row.supply -= kSupplyStep; break;
        case LevelEdit::nextSpecial: cycleSpecial(row); break;
        case LevelEdit::nextBlueSquares: cycleBlueSquares(row); break;
    }
}

bool keepIfSound(PackLevel& level, PackLevel changed) {
    if (!levelPassesChecks(changed)) return false;
    changed.proof.reset();  // a proof won on the level as it was proves nothing of the edited one
    level = std::move(changed);
    return true;
}

}  // namespace

const std::vector<std::string>& presetLevelNames() {
    static const std::vector<std::string> names{"First Steps", "Tall Order", "Steady Hands", "Narrow Ground",
                                                "Sky High", "Balancing Act", "Last Piece", "Windy Heights"};
    return names;
}

PackLevel newEditedLevel(int place) {
    PackLevel level;
    LevelRow& row = level.row;
    row.number = place;
    row.name = presetLevelNames().front();
    row.baseWidth = baseWidths()[1];
    row.baseOutline = baseOutlineForWidth(row.baseWidth);
    row.targetLineOffset = 150;
    row.bottomLineOffset = kContentHeight - 400;
    row.pool = {"2", "3", "4"};
    return level;
}

// Only what writeLevelJson writes is tested, so bomb settings on a level without a bomb play no
// part. The level read back is discarded; just its faults count.
bool levelPassesChecks(const PackLevel& level) {
    LevelFaults faults;
    readLevelJson(writeLevelJson(level), level.row.number, faults);
    return faults.empty();
}

bool applyLevelEdit(PackLevel& level, LevelEdit edit) {
    PackLevel changed = level;
    change(changed.row, edit);
    return keepIfSound(level, std::move(changed));
}

bool renameLevel(PackLevel& level, const std::string& name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const std::string trimmed = name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (trimmed == level.row.name) return false;
    // The name plays no part in the level: its proof still holds.
    PackLevel changed = level;
    changed.row.name = trimmed;
    if (!levelPassesChecks(changed)) return false;
    level = std::move(changed);
    return true;
}

bool toggleShape(PackLevel& level, const std::string& key) {
    if (!findShape(key)) return false;
    PackLevel changed = level;
    auto& pool = changed.row.pool;
    const auto it = std::find(pool.begin(), pool.end(), key);
    if (it != pool.end()) {
        if (pool.size() == 1) return false;
        pool.erase(it);
        // The checks refuse a blue-square rule with no "1" in the pool, so without this the shape
        // could not be switched off while a rule is set.
        if (key == "1") changed.row.blueSquares = BlueSquareForm::none;
    } else {
        pool.push_back(key);
    }
    return keepIfSound(level, std::move(changed));
}

float lineY(const LevelRow& row, LevelLine line) {
    return line == LevelLine::target ? row.targetLineY() : row.bottomLineY();
}

LineBounds lineBounds(const LevelRow& row, LevelLine line) {
    if (line == LevelLine::target) {
        // The reader's check uses the same shortest distance. At 30, with the bottom line at 400,
        // the target may go down to 370 at most.
        return {kTargetLineBounds.top,
                std::min(kTargetLineBounds.bottom, row.bottomLineY() - kShortestDistanceBetweenLines)};
    }
    return {std::max(kBottomLineBounds.top, row.targetLineY() + kShortestDistanceBetweenLines), kBottomLineBounds.bottom};
}

float landingY(const LevelRow& row, LevelLine line, float y) {
    const LineBounds bounds = lineBounds(row, line);
    // std::clamp is undefined when its lower bound lies above its upper one.
    if (bounds.top > bounds.bottom) return lineY(row, line);  // the lines already break the checks
    return std::clamp(std::round(y), bounds.top, bounds.bottom);
}

bool setLineY(PackLevel& level, LevelLine line, float y) {
    const float landed = landingY(level.row, line, y);
    // A drag that ends where it began must stop here, or keepIfSound would drop a proof that still
    // holds.
    if (landed == lineY(level.row, line)) return false;
    PackLevel changed = level;
    if (line == LevelLine::target) changed.row.targetLineOffset = landed;
    else changed.row.bottomLineOffset = kContentHeight - landed;
    return keepIfSound(level, std::move(changed));
}

std::string specialLabel(SpecialObjectKind kind) {
    switch (kind) {
        case SpecialObjectKind::none: return "No object";
        case SpecialObjectKind::steadyObstacle: return "Turning bar";
        case SpecialObjectKind::movingObject: return "Sweeping block";
        case SpecialObjectKind::bomb: return "Bomb";
    }
    return "";
}

std::string blueSquaresLabel(BlueSquareForm form) {
    switch (form) {
        case BlueSquareForm::none: return "Blue: stay";
        case BlueSquareForm::marking: return "Blue: vanish";
        case BlueSquareForm::markingClearsCountingFlag: return "Blue: uncounted";
    }
    return "";
}

}  // namespace game
