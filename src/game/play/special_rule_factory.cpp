// The rule factory: one entry per kind of special rule. A rule lives in its own files
// under rules/ and is added here with the level-row test that selects it.
#include "game/play/special_rule.h"

#include "game/play/level_rules.h"

namespace game {

bool PieceContact::isLanding() const {
    return began() && other && rules::isLandingContact(other->myName, other->collisionFlag);
}

const char* toString(LevelPhase phase) {
    switch (phase) {
        case LevelPhase::gate: return "gate";
        case LevelPhase::playing: return "playing";
        case LevelPhase::counting: return "counting";
        case LevelPhase::paused: return "paused";
        case LevelPhase::won: return "won";
        case LevelPhase::lost: return "lost";
    }
    return "playing";
}

namespace {

using RuleMaker = std::unique_ptr<SpecialRule> (*)(const LevelSpec&);

struct RuleEntry {
    bool (*applies)(const LevelSpec&);
    RuleMaker make;  // null while the rule is not built yet
};

// In calling order: blue squares first, then the special object.
const RuleEntry kRules[] = {
    {[](const LevelSpec& s) { return s.blueSquares != BlueSquareForm::none; }, nullptr},
    {[](const LevelSpec& s) { return s.special == SpecialObjectKind::steadyObstacle; }, nullptr},
    {[](const LevelSpec& s) { return s.special == SpecialObjectKind::movingObject; }, nullptr},
    {[](const LevelSpec& s) { return s.special == SpecialObjectKind::bomb; }, nullptr},
};

}  // namespace

SpecialRuleList makeSpecialRules(const LevelSpec& spec) {
    SpecialRuleList rules;
    for (const RuleEntry& entry : kRules) {
        if (entry.make && entry.applies(spec)) rules.push_back(entry.make(spec));
    }
    return rules;
}

}  // namespace game
