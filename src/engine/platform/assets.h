#pragma once
// The asset directory: images (with "@2x" twins) and sounds by file name. A missing asset
// is an AssetError that names the file and the directory.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    explicit Assets(std::filesystem::path directory);
    const std::filesystem::path& directory() const { return directory_; }

    // The file for `name`; with `dense` the "@2x" twin when it exists. Absolute paths are
    // taken as they are. Throws AssetError when the file is missing.
    std::filesystem::path resolve(const std::string& name, bool dense = false) const;
    bool exists(const std::string& name) const;

    // The default of the program named `appName`: $NAME_ASSETS (the name in capitals),
    // else "assets" beside the executable (the build tree), else the installed
    // "../share/NAME/assets" from the executable.
    static std::filesystem::path defaultDirectory(const std::string& appName);

private:
    std::filesystem::path directory_;
};

}  // namespace engine
