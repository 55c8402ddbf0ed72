#pragma once
// Ways to get a documents directory that cannot be written. Tests may run as root, where
// a closed directory still takes writes; such a case reports that it cannot be made.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "scratch_dir.h"

namespace brimble_test {

struct UnwritableDirCase {
    const char* name;
    // Makes the directory under `scratch`; nothing when this process could still write it.
    std::optional<std::filesystem::path> (*make)(const ScratchDir& scratch);
};

inline bool canCreateFileIn(const std::filesystem::path& dir) {
    const auto probe = dir / "probe";
    const bool created = std::ofstream(probe).good();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return created;
}

// A real directory, closed to writes (files already in it stay readable).
inline std::optional<std::filesystem::path> closedDirectory(const ScratchDir& scratch) {
    const auto dir = scratch / "closed";
    std::filesystem::create_directory(dir);
    std::filesystem::permissions(dir, std::filesystem::perms(0500));
    if (canCreateFileIn(dir)) return std::nullopt;
    return dir;
}

// A directory path whose parent is a regular file: nothing can ever be made there.
inline std::optional<std::filesystem::path> underRegularFile(const ScratchDir& scratch) {
    std::ofstream(scratch / "plainFile") << "not a directory";
    return scratch / "plainFile" / "documents";
}

inline const UnwritableDirCase kUnwritableDirCases[] = {
    {"closedDirectory", closedDirectory},
    {"underRegularFile", underRegularFile},
};

}  // namespace brimble_test
