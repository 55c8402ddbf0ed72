/*
 * Joins a fault into one line, such as a.json: level 3: "pool" is missing, skipping level 0 or an
 * empty field.
 */
#include "game/levels/level_faults.h"

namespace game {

std::string describeFault(const std::string& file, const LevelFault& fault) {
    std::string out = file + ": ";
    if (fault.level > 0) out += "level " + std::to_string(fault.level) + ": ";
    if (!fault.field.empty()) out += "\"" + fault.field + "\" ";
    return out + fault.what;
}

}  // namespace game
