#pragma once
// The desktop edition's own settings, beside the saved games in the documents directory
// ("desktop.json"): for now whether the game runs in full screen. The game's saves never
// hold these. A missing or unreadable file means the defaults; saving keeps any member it
// does not know, so an older build never drops what a newer one wrote.
#include <filesystem>
#include <utility>

namespace engine {

inline constexpr const char* kDesktopSettingsFile = "desktop.json";

struct DesktopSettings {
    bool fullscreen = false;
};

DesktopSettings loadDesktopSettings(const std::filesystem::path& file);
// Replaces the file atomically; false (the old file untouched) when it cannot be written.
bool saveDesktopSettings(const std::filesystem::path& file, const DesktopSettings& settings);

// The window's choices kept for the next run, through one run. A file that can neither be
// moved aside nor written (say, a directory in its place with a ".damaged" one beside it)
// is said once on stderr, at its first failed save of the run; the choice holds for this
// run all the same.
class DesktopSettingsKeeper {
public:
    explicit DesktopSettingsKeeper(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }
    void rememberFullscreen(bool fullscreen);

private:
    std::filesystem::path file_;
    bool unsavedTold_ = false;
};

}  // namespace engine
