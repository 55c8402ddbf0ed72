#pragma once
// Files for tests: a fresh temporary directory, and reading back what was written.
#include <filesystem>
#include <string>
#include <vector>

namespace harness {

// A fresh directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
// The names of the entries in `dir`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& dir);

}  // namespace harness
