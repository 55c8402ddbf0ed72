/*
 * Turns one level's JSON into a PackLevel and back. Reading does not stop at the first bad field:
 * a stand-by value takes its place and the rest is still read, so one pass gathers the faults of
 * the whole level and the row is usable only when there are none. Single fields come first, in an
 * order that matters because later ones depend on `special`, then checkTogether compares fields
 * with each other. Writing leaves out several members that hold their default, and relies on the
 * reader to fill in the same value.
 */
#include "game/levels/level_json.h"

#include <algorithm>

#include "game/levels/field_reader.h"
#include "game/levels/level_shapes.h"
#include "game/levels/level_vocabulary.h"
#include "game/levels/line_limits.h"
#include "game/levels/shape_catalogue.h"

namespace game {
namespace {

using nlohmann::json;

// The words of each enumerated field, in the enum's order.
template <typename E>
struct Words {
    // The first pair is also the answer when a lookup finds nothing, so it must hold the enum's
    // default and the list must not be empty.
    std::vector<std::pair<E, std::string>> pairs;

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [value, name] : pairs) out.push_back(name);
        return out;
    }
    E valueOf(const std::string& name) const {
        for (const auto& [value, word] : pairs) {
            if (word == name) return value;
        }
        return pairs.front().first;
    }
    const std::string& nameOf(E value) const {
        for (const auto& [v, word] : pairs) {
            if (v == value) return word;
        }
        return pairs.front().second;
    }
};

// The words in these tables are part of the file format: after a change to one, files holding the
// old word are refused, while the enum's own names may change freely.
const Words<SpecialObjectKind> kSpecials{{{SpecialObjectKind::none, "none"},
                                          {SpecialObjectKind::steadyObstacle, "turningBar"},
                                          {SpecialObjectKind::movingObject, "sweepingBlock"},
                                          {SpecialObjectKind::bomb, "bomb"}}};
const Words<BlueSquareForm> kBlueForms{{{BlueSquareForm::none, "none"},
                                        {BlueSquareForm::marking, "vanish"},
                                        {BlueSquareForm::markingClearsCountingFlag, "vanishUncounted"}}};
const Words<CollisionForm> kCollisions{{{CollisionForm::shared, "shared"},
                                        {CollisionForm::levelOne, "levelOne"},
                                        {CollisionForm::obstacleBand, "obstacleBand"}}};

// Counts entries, not different shapes. A key may be repeated, and since picks are uniform over
// the entries, "2", "2", "3" gives shape 2 two picks in three.
constexpr std::size_t kLongestPool = 26;

void readBase(FieldReader& fields, LevelRow& row) {
    const json* base = fields.member("base");
    if (!base) {
        fields.fault("base", "is missing");
        return;
    }
    if (base->is_number()) {
        row.baseWidth = base->get<float>();
        row.baseOutline = baseOutlineForWidth(row.baseWidth);
        // An empty outline is the sign that the width is not one of the known bases. A value that
        // is not a number falls through to the same fault.
        if (!row.baseOutline.empty()) return;
    }
    std::string widths;
    for (float width : baseWidths()) widths += (widths.empty() ? "" : ", ") + std::to_string(static_cast<int>(width));
    fields.fault("base", "must be one of the base widths " + widths);
}

void readPool(FieldReader& fields, const json* pool, int place, LevelFaults& faults, LevelRow& row) {
    if (!pool) {
        fields.fault("pool", "is missing");
        return;
    }
    if (!pool->is_array() || pool->empty() || pool->size() > kLongestPool) {
        fields.fault("pool", "must be a list of 1 to " + std::to_string(kLongestPool) + " shape keys");
        return;
    }
    // A bad entry is noted and skipped, so each one gets its own fault: "2", 7, "3" faults pool[1]
    // and leaves "2" and "3" in the row.
    for (std::size_t i = 0; i < pool->size(); ++i) {
        const json& key = (*pool)[i];
        // The type must be tested first, because get_ref throws on a value that is not a string.
        if (!key.is_string() || !findShape(key.get_ref<const std::string&>())) {
            std::vector<std::string> keys;
            for (const ShapeInfo& shape : shapeCatalogue()) keys.push_back(shape.key);
            faults.push_back({place, "pool[" + std::to_string(i) + "]", "must be a shape key: one of " + listOf(keys)});
            continue;
        }
        row.pool.push_back(key.get<std::string>());
    }
}

void readGate(const json* value, int place, LevelFaults& faults, LevelRow& row) {
    if (!value) return;
    if (!value->is_object()) {
        faults.push_back({place, "gate", "must be an object"});
        return;
    }
    FieldReader gate(*value, place, "gate.", faults);
    StartGate out;
    auto image = gate.word("image", gateImageNames());
    auto width = gate.number("width", 1, kContentWidth);
    auto height = gate.number("height", 1, kContentHeight);
    // Offsets count from the middle of the screen, so half the height either way keeps the centre
    // between 0 and kContentHeight.
    auto imageOffset = gate.number("imageOffsetY", -kContentHeight / 2, kContentHeight / 2, 0);
    auto buttonOffset = gate.number("buttonOffsetY", -kContentHeight / 2, kContentHeight / 2, 0);
    auto shown = gate.flag("firstPieceShown", false);
    gate.finish();
    // A gate is stored whole or not at all; a single bad member leaves row.gate empty.
    if (!image || !width || !height || !imageOffset || !buttonOffset || !shown) return;
    row.gate = StartGate{*image, {static_cast<float>(*width), static_cast<float>(*height)},
                         static_cast<float>(*imageOffset), static_cast<float>(*buttonOffset), *shown};
}

void readBomb(const json* value, int place, LevelFaults& faults, LevelRow& row) {
    if (!value) return;
    if (!value->is_object()) {
        faults.push_back({place, "bomb", "must be an object"});
        return;
    }
    // Needs row.special to be read already. There is no return here, so faults in the bomb's own
    // members are noted as well.
    if (row.special != SpecialObjectKind::bomb) faults.push_back({place, "bomb", "is only for a level whose special is \"bomb\""});
    FieldReader bomb(*value, place, "bomb.", faults);
    row.bomb.handlerDelayMs = bomb.number("handlerDelayMs", 0, 5000, 500).value_or(500);
    row.bomb.explosionOffsetY = static_cast<float>(bomb.number("explosionOffsetY", -40, 40, 0).value_or(0));
    row.bomb.removedAtWin = bomb.flag("removedAtWin", false).value_or(false);
    bomb.finish();
}

void readProof(const json* value, int place, LevelFaults& faults, PackLevel& level) {
    if (!value) return;
    if (!value->is_object()) {
        faults.push_back({place, "proof", "must be an object"});
        return;
    }
    FieldReader proof(*value, place, "proof.", faults);
    auto seed = proof.whole("seed", 0, 4294967295LL);
    auto inputs = proof.member("inputs");
    if (!inputs) proof.fault("inputs", "is missing");
    else if (!inputs->is_string()) proof.fault("inputs", "must be text");
    else if (inputs->get_ref<const std::string&>().size() > kProofInputsLimit) proof.fault("inputs", "must be at most 1 MiB");
    proof.finish();
    // The faults above do not return, so the conditions are tested again before anything is
    // stored. get_ref measures the text without copying what may be 1 MiB. Only the form is
    // checked here, not whether the inputs win the level.
    if (seed && inputs && inputs->is_string() && inputs->get_ref<const std::string&>().size() <= kProofInputsLimit) {
        level.proof = LevelProof{static_cast<std::uint64_t>(*seed), inputs->get<std::string>()};
    }
}

// The checks that take more than one field.
void checkTogether(const json& value, int place, LevelFaults& faults, const LevelRow& row) {
    // Heights grow downwards. At a shortest distance of 30, a target at 150 is refused with the
    // bottom line at 179 and accepted at 180.
    if (row.targetLineY() + kShortestDistanceBetweenLines > row.bottomLineY()) {
        faults.push_back({place, "targetLineY", "must lie at least 30 above the bottom line (at y " +
                                                   std::to_string(static_cast<int>(row.bottomLineY())) + ")"});
    }
    const bool holdsBlue = std::find(row.pool.begin(), row.pool.end(), "1") != row.pool.end();
    // An empty pool has had its own fault from readPool, so it does not get a second one here.
    if (row.blueSquares != BlueSquareForm::none && !holdsBlue && !row.pool.empty()) {
        faults.push_back({place, "blueSquares", "needs a blue square (\"1\") in the pool"});
    }
    if (row.collision == CollisionForm::obstacleBand && row.special != SpecialObjectKind::steadyObstacle) {
        faults.push_back({place, "collision", "\"obstacleBand\" is only for a level whose special is \"turningBar\""});
    }
    // Looks in the JSON because the row cannot tell: row.bar is filled with the narrow bar even
    // when the file names none.
    if (value.contains("bar") && row.special != SpecialObjectKind::steadyObstacle) {
        faults.push_back({place, "bar", "is only for a level whose special is \"turningBar\""});
    }
}

}  // namespace

PackLevel readLevelJson(const json& value, int place, LevelFaults& faults) {
    PackLevel level;
    LevelRow& row = level.row;
    row.number = place;
    if (!value.is_object()) {
        faults.push_back({place, "", "must be an object"});
        return level;
    }
    FieldReader fields(value, place, "", faults);
    // The getter's fallback serves a missing member, value_or one that was refused: at place 3 a
    // missing name becomes "Level 3", a refused one is left empty. The later fields mostly give
    // the same value to both.
    row.name = fields.text("name", kLongestLevelName, "Level " + std::to_string(place)).value_or("");
    readBase(fields, row);
    // A refused bottom line falls back to y = kContentHeight, offset 0, and a refused target line
    // to 0. That sets them as far apart as the screen allows, so checkTogether does not add a
    // distance fault on top of the real one.
    row.bottomLineOffset = kContentHeight - static_cast<float>(fields.number("bottomLineY", kBottomLineBounds.top, kBottomLineBounds.bottom).value_or(kContentHeight));
    row.targetLineOffset = static_cast<float>(fields.number("targetLineY", kTargetLineBounds.top, kTargetLineBounds.bottom).value_or(0));
    readPool(fields, fields.member("pool"), place, faults, row);
    row.dropDelayMs = fields.number("dropDelayMs", 500, 20000, 5000).value_or(5000);
    row.supply = static_cast<int>(fields.whole("supply", 1, 99, 10).value_or(10));
    row.special = kSpecials.valueOf(fields.word("special", kSpecials.names(), "none").value_or("none"));
    row.blueSquares = kBlueForms.valueOf(fields.word("blueSquares", kBlueForms.names(), "none").value_or("none"));
    // The default depends on row.special, so `special` must be read before this. A turning bar
    // with no collision given gets obstacleBand, but a file may still ask for shared.
    const std::string collisionDefault = row.special == SpecialObjectKind::steadyObstacle ? "obstacleBand" : "shared";
    row.collision = kCollisions.valueOf(fields.word("collision", kCollisions.names(), collisionDefault).value_or(collisionDefault));
    row.specialObjectToPauseOverlay = fields.flag("specialObjectToPause", false).value_or(false);
    readGate(fields.member("gate"), place, faults, row);
    row.hintScene = fields.word("hint", hintSceneNames(), "").value_or("");
    row.dragLift = static_cast<float>(fields.number("dragLift", 0, 60, 0).value_or(0));
    row.cancelledTouchDrops = fields.flag("cancelledTouchDrops", false).value_or(false);
    row.pauseSoundOnRelease = fields.flag("pauseClicksOnRelease", false).value_or(false);
    row.keepsNotMadePhysicsUntilDrop = fields.flag("keepsNotMadePhysicsUntilDrop", false).value_or(false);
    row.completionPeriodMs = fields.number("completionPeriodMs", 10, 2000, 50).value_or(50);
    row.completionLandedOnly = fields.flag("completionLandedOnly", false).value_or(false);
    readBomb(fields.member("bomb"), place, faults, row);
    if (auto bar = obstacleBarNamed(fields.word("bar", obstacleBarNames(), "narrow").value_or("narrow"))) row.bar = *bar;
    readProof(fields.member("proof"), place, faults, level);
    // Must follow the last getter and member() call, since a member not yet asked for would be
    // noted as unknown.
    fields.finish();
    checkTogether(value, place, faults, row);
    return level;
}

json writeLevelJson(const PackLevel& level) {
    const LevelRow& row = level.row;
    json out = json::object();
    out["name"] = row.name;
    out["base"] = static_cast<int>(row.baseWidth);
    // The file holds heights from the top for both lines; the reader turns this one back into an
    // offset from the bottom.
    out["bottomLineY"] = row.bottomLineY();
    out["targetLineY"] = row.targetLineY();
    out["pool"] = row.pool;
    out["dropDelayMs"] = row.dropDelayMs;
    out["supply"] = row.supply;
    out["special"] = kSpecials.nameOf(row.special);
    out["blueSquares"] = kBlueForms.nameOf(row.blueSquares);
    out["collision"] = kCollisions.nameOf(row.collision);
    out["specialObjectToPause"] = row.specialObjectToPauseOverlay;
    if (row.gate) {
        out["gate"] = {{"image", row.gate->instructionImage},     {"width", row.gate->instructionSize.x},
                       {"height", row.gate->instructionSize.y},   {"imageOffsetY", row.gate->instructionOffsetY},
                       {"buttonOffsetY", row.gate->buttonOffsetY}, {"firstPieceShown", row.gate->firstPieceShown}};
    }
    if (!row.hintScene.empty()) out["hint"] = row.hintScene;
    if (row.dragLift != 0) out["dragLift"] = row.dragLift;
    if (row.cancelledTouchDrops) out["cancelledTouchDrops"] = true;
    if (row.pauseSoundOnRelease) out["pauseClicksOnRelease"] = true;
    if (row.keepsNotMadePhysicsUntilDrop) out["keepsNotMadePhysicsUntilDrop"] = true;
    // This 50 must match the reader's fallback. If only one of them changed, a level left at 50
    // would come back with another period.
    if (row.completionPeriodMs != 50) out["completionPeriodMs"] = row.completionPeriodMs;
    if (row.completionLandedOnly) out["completionLandedOnly"] = true;
    if (row.special == SpecialObjectKind::bomb) {
        out["bomb"] = {{"handlerDelayMs", row.bomb.handlerDelayMs},
                       {"explosionOffsetY", row.bomb.explosionOffsetY},
                       {"removedAtWin", row.bomb.removedAtWin}};
    }
    // The row keeps the bar's width but not its name, so the name is worked out from it: a width
    // of 86 gives "narrow". It is written for the steady obstacle alone because checkTogether
    // refuses it elsewhere.
    if (row.special == SpecialObjectKind::steadyObstacle) out["bar"] = row.bar.width > 100 ? "wide" : "narrow";
    if (level.proof) out["proof"] = {{"seed", level.proof->seed}, {"inputs", level.proof->inputs}};
    return out;
}

}  // namespace game
