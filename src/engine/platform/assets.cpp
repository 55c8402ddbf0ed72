/*
 * Finds the file for an asset name, preferring images drawn for the density of the output.
 * artDensity turns the output's scale into a density, resolve tries the twins from there
 * downwards, and defaultDirectory picks the directory to search. Nothing is cached, so each lookup
 * asks the file system again.
 */
#include "engine/platform/assets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

Assets::Assets(std::filesystem::path directory) : directory_(std::move(directory)) {}

namespace {

std::filesystem::path scaledTwin(const std::filesystem::path& file, int density) {
    std::filesystem::path twin = file;
    twin.replace_filename(file.stem().string() + "@" + std::to_string(density) + "x" + file.extension().string());
    return twin;
}

std::filesystem::path inDirectory(const std::filesystem::path& directory, const std::string& name) {
    std::filesystem::path file(name);
    return file.is_absolute() ? file : directory / file;
}

bool isFile(const std::filesystem::path& path) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

int Assets::artDensity(float pixelsPerUnit) {
    // A hair of slack, so an output that is a whole multiple up to rounding keeps its own set.
    constexpr float kRounding = 1e-3f;
    // 2.0005 gives 2 thanks to the slack, 2.1 gives 3, and 0.5 and 7 are clamped to 1 and 4.
    const int above = static_cast<int>(std::ceil(pixelsPerUnit - kRounding));
    return std::clamp(above, 1, kDensestArt);
}

std::filesystem::path Assets::resolve(const std::string& name, int density) const {
    const std::filesystem::path file = inDirectory(directory_, name);
    for (int twinDensity = std::min(density, kDensestArt); twinDensity >= 2; --twinDensity) {
        std::filesystem::path twin = scaledTwin(file, twinDensity);
        if (isFile(twin)) return twin;
    }
    if (isFile(file)) return file;
    throw AssetError("missing asset \"" + name + "\" (asset directory " + directory_.string() + ")");
}

bool Assets::exists(const std::string& name) const {
    // Looks for the plain file only; a name with nothing but an "@2x" twin does not count.
    return isFile(inDirectory(directory_, name));
}

std::filesystem::path Assets::defaultDirectory(const std::string& appName) {
    std::string variable;
    for (char c : appName) variable.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    variable += "_ASSETS";
    // A variable that is set but empty is passed over.
    if (const char* env = std::getenv(variable.c_str()); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    // The build tree keeps the assets beside the executable; an installed game keeps them
    // in PREFIX/share/NAME/assets, next to PREFIX/bin (or PREFIX/games).
    const std::filesystem::path beside = exe.parent_path() / "assets";
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / appName / "assets";
    // For /usr/bin/mygame the installed directory is /usr/share/mygame/assets. If neither exists,
    // beside is returned, and a later AssetError names it.
    if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(installed, ec)) return installed;
    return beside;
}

}  // namespace engine
