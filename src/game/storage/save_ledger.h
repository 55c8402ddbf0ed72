#pragma once
// What one run of the game has done to its saves, shared by every view of the documents
// directory in that run.
#include <set>
#include <string>

namespace game {

class SaveLedger {
public:
    // The ".damaged" copy of `fileName` is the bytes found on disk the first time this run
    // found the file damaged; a later repair in the same run never replaces it.
    bool damagedCopyKept(const std::string& fileName) const { return damagedCopies_.count(fileName) != 0; }
    void noteDamagedCopyKept(const std::string& fileName) { damagedCopies_.insert(fileName); }

    // A save that cannot be written is told on stderr once per file and run; the game goes on.
    void reportUnsaved(const std::string& fileName, const std::string& reason);
    // A save there that cannot be read is told once per file and run; it is left as it is.
    void reportUnreadable(const std::string& fileName);
    // True the first time this run a failure to save `fileName` is to be told; every later
    // failure of that file is left unsaid.
    bool firstFailureOf(const std::string& fileName) { return reported_.insert(fileName).second; }

private:
    std::set<std::string> damagedCopies_;
    std::set<std::string> reported_;
};

}  // namespace game
