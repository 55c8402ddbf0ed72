#pragma once
// Replaying a level's proof: a fresh headless game, in this process, on a temporary data
// directory and sending nothing out, plays the pack level from its start with the proof's
// seed and inputs; the proof holds when the level is won.
#include <string>

#include "game/levels/level_pack.h"

namespace game {

enum class ProofOutcome {
    won,       // the inputs win the level
    notWon,    // they run to their end (and a while after) without a win
    malformed  // they are no inputs: a line that does not parse or is no input command
};

struct ProofCheck {
    ProofOutcome outcome = ProofOutcome::notWon;
    std::string why;  // for notWon and malformed: what happened, one line
};

// The proof of level `place` (from 1) of `pack`; the level must have one.
ProofCheck checkProof(const LevelPack& pack, int place);

// The virtual time a proof's level is given after its last input to be won.
inline constexpr double kProofGraceMs = 15000;

}  // namespace game
