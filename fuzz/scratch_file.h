/*
 * Turns an input held in memory into a file for readers that take a path. The directory is made on
 * first use and kept for the whole process, so a returned path holds its input only until the next
 * write under the same name.
 */
#pragma once
// One file in a private directory that every input of a fuzz run overwrites.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace brimble_fuzz {

inline std::filesystem::path scratchDirectory() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-fuzz-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        // mkdtemp fills in the X's in place, so it needs a writable buffer ending in a null.
        name.push_back('\0');
        return std::filesystem::path(mkdtemp(name.data()) ? name.data() : "/tmp");
    }();
    return dir;
}

inline std::filesystem::path writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = scratchDirectory() / name;
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return file;
}

}  // namespace brimble_fuzz
