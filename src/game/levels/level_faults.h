#pragma once
// What is wrong with a level file, one fault a field: which level (0 for the pack's own
// fields) and which field, so a player can find it in the file.
#include <string>
#include <vector>

namespace game {

struct LevelFault {
    int level = 0;      // the level's place from 1; 0: the pack itself
    std::string field;  // "base", "gate.image", "pool[2]"; empty for the file as a whole
    std::string what;   // "must be one of 260, 210, 140, 70, not 100"
};

// "FILE: level 3: base must be one of ..." (the file, the level when there is one, the field).
std::string describeFault(const std::string& file, const LevelFault& fault);

using LevelFaults = std::vector<LevelFault>;

}  // namespace game
