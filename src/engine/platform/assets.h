#pragma once
// The asset directory: images (with "@2x", "@3x" and "@4x" twins) and sounds by file name.
// A missing asset is an AssetError that names the file and the directory.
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

    // The densest image set: twins are drawn up to four times the display size.
    static constexpr int kDensestArt = 4;
    // The image set for an output of `pixelsPerUnit`: the smallest at or above it, so 1 (the
    // plain files) up to one pixel a unit, "@2x" up to two, "@3x" up to three, "@4x" above.
    static int artDensity(float pixelsPerUnit);

    // The file for `name` at `density` (1 to kDensestArt): its "@<density>x" twin, else the
    // next lower twin that exists, else the file itself. Absolute paths are taken as they
    // are. Throws AssetError when the file is missing.
    std::filesystem::path resolve(const std::string& name, int density = 1) const;
    bool exists(const std::string& name) const;

    // The default of the program named `appName`: $NAME_ASSETS (the name in capitals),
    // else "assets" beside the executable (the build tree), else the installed
    // "../share/NAME/assets" from the executable.
    static std::filesystem::path defaultDirectory(const std::string& appName);

private:
    std::filesystem::path directory_;
};

}  // namespace engine
