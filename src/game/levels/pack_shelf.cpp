/*
 * Builds the list of packs on offer by scanning folders and turning each pack file found into an
 * entry with either a pack or a fault. Ids are claimed in shelf order, starting with the built-in
 * pack, so the earlier folder wins, and within a folder the earlier path. A bad file costs just
 * its own entry, and reading goes on with the next.
 */
#include "game/levels/pack_shelf.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "game/levels/built_in_levels.h"
#include "game/levels/pack_file.h"

namespace game {
namespace {

std::vector<std::filesystem::path> packFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code nothing is thrown here: a missing folder ends the loop at once, and a
    // failure midway keeps the files found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The built-in pack's own file shares the installed folder; it is on the shelf already.
        if (it->path().extension() != ".json" || it->path().filename() == kBuiltInPackFile) continue;
        files.push_back(it->path());
        if (files.size() >= kMostPackFiles) break;
    }
    // Directory order is unspecified, and order decides which of two files with the same id keeps
    // it.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::filesystem::path playerPackFolder(const std::filesystem::path& dataDir) { return dataDir / "levels"; }

std::vector<ShelvedPack> readPackShelf(const LevelPack& builtIn, const std::vector<std::filesystem::path>& folders) {
    std::vector<ShelvedPack> shelf;
    shelf.push_back({{}, std::make_shared<const LevelPack>(builtIn), "", true});
    std::set<std::string> ids{builtIn.id};
    std::set<std::filesystem::path> seen;
    for (const std::filesystem::path& folder : folders) {
        std::error_code ec;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
        // Resolved paths make "a/levels" and "a/../a/levels" one folder. Read twice, its packs
        // would show again as faults, their ids being taken already. If resolving fails, the path
        // is compared as given.
        if (!seen.insert(ec ? folder : canonical).second) continue;  // the same folder twice
        for (const std::filesystem::path& file : packFilesIn(folder)) {
            ShelvedPack entry;
            entry.file = file;
            PackRead read = readPackFile(file);
            if (!read.pack) {
                // front() relies on a failed read having left at least one fault.
                entry.fault = describeFault(file.filename().string(), read.faults.front());
            } else if (!ids.insert(read.pack->id).second) {
                entry.fault = file.filename().string() + ": \"id\" \"" + read.pack->id + "\" is the id of another pack";
            } else {
                entry.pack = std::make_shared<const LevelPack>(std::move(*read.pack));
            }
            shelf.push_back(std::move(entry));
        }
    }
    return shelf;
}

}  // namespace game
