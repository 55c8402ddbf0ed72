#include "game/replay/proof_marks_setup.h"

#include <memory>

#include "game/kit/proof_marks.h"
#include "game/replay/proof_check.h"

namespace game {

void installProofMarks(Application& app, bool inBackground) {
    app.ctx().proofMarks = std::make_shared<ProofMarks>(
        [](const LevelPack& pack, int place) { return checkProof(pack, place).outcome == ProofOutcome::won; },
        inBackground);
}

}  // namespace game
