/*
 * Creates a uniquely named directory under the system's temporary path and deletes the whole tree
 * when the object goes out of scope; a failed creation throws, while errors during removal are
 * ignored.
 */
#pragma once
// A fresh temporary directory for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <system_error>

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-services-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would both delete the same directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
