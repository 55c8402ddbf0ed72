// The rule factory: one entry per kind of special rule. A rule lives in its own files
// under rules/ and is added here with the level-row test that selects it.
#include "game/play/special_rule.h"

#include "game/play/level_rules.h"
#include "game/play/rules/blue_square_rule.h"
#include "game/play/rules/bomb_rule.h"
#include "game/play/rules/moving_object_rule.h"
#include "game/play/rules/steady_obstacle_rule.h"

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

using RuleMaker = std::unique_ptr<SpecialRule> (*)(const LevelRow&);

struct RuleEntry {
    bool (*applies)(const LevelRow&);
    RuleMaker make;
};

template <typename Rule>
std::unique_ptr<SpecialRule> make(const LevelRow& desc) {
    return std::make_unique<Rule>(desc);
}

// In calling order: blue squares first, then the special object.
const RuleEntry kRules[] = {
    {[](const LevelRow& s) { return s.blueSquares != BlueSquareForm::none; }, make<BlueSquareRule>},
    {[](const LevelRow& s) { return s.special == SpecialObjectKind::steadyObstacle; }, make<SteadyObstacleRule>},
    {[](const LevelRow& s) { return s.special == SpecialObjectKind::movingObject; }, make<MovingObjectRule>},
    {[](const LevelRow& s) { return s.special == SpecialObjectKind::bomb; }, make<BombRule>},
};

}  // namespace

SpecialRuleList makeSpecialRules(const LevelRow& desc) {
    SpecialRuleList rules;
    for (const RuleEntry& entry : kRules) {
        if (entry.applies(desc)) rules.push_back(entry.make(desc));
    }
    return rules;
}

}  // namespace game
