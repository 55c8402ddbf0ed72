#include "game/storage/save_ledger.h"

#include <iostream>

namespace game {

void SaveLedger::reportUnsaved(const std::string& fileName, const std::string& reason) {
    if (!reported_.insert(fileName).second) return;
    std::cerr << "brimble: cannot save " << fileName << " (" << reason << "); the game goes on without it\n";
}

}  // namespace game
