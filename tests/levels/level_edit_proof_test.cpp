// Which edits take a level's proof away: every one that changes how the level plays, and
// not a new name, which plays no part in it.
#include <gtest/gtest.h>

#include <functional>

#include "game/levels/level_edits.h"

namespace {

// One edit and whether the proof outlives it. The edit's bool says that it was applied, not what
// became of the proof.
struct EditCase {
    const char* what;
    std::function<bool(game::PackLevel&)> edit;
    bool keepsProof;
};

TEST(LevelEditProof, OnlyARenameKeepsTheProof) {
    // Each edit must really change a fresh level: the dragged target line, for one, goes from 150
    // to 200.
    const EditCase cases[] = {
        {"a new name", [](game::PackLevel& l) { return game::renameLevel(l, "Sky High"); }, true},
        {"the base", [](game::PackLevel& l) { return game::applyLevelEdit(l, game::LevelEdit::nextBase); }, false},
        {"the supply", [](game::PackLevel& l) { return game::applyLevelEdit(l, game::LevelEdit::moreSupply); }, false},
        {"the drop delay", [](game::PackLevel& l) { return game::applyLevelEdit(l, game::LevelEdit::longerDelay); },
         false},
        {"the special object", [](game::PackLevel& l) { return game::applyLevelEdit(l, game::LevelEdit::nextSpecial); },
         false},
        {"a shape", [](game::PackLevel& l) { return game::toggleShape(l, "5"); }, false},
        {"a dragged line", [](game::PackLevel& l) { return game::setLineY(l, game::LevelLine::target, 200); }, false},
    };
    // A new level for every case keeps earlier edits from adding up.
    for (const EditCase& c : cases) {
        game::PackLevel level = game::newEditedLevel(1);
        // This proof was never played; the test looks only at whether one is still there.
        level.proof = game::LevelProof{5, "wait 100\n"};
        // A refused edit would leave the proof in place, and the rename case would then pass
        // without testing anything.
        ASSERT_TRUE(c.edit(level)) << c.what;
        EXPECT_EQ(level.proof.has_value(), c.keepsProof) << c.what;
    }
}

}  // namespace
