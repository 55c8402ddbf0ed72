#pragma once
// The desktop edition's own settings, beside the saved games in the documents directory
// ("desktop.json"): for now whether the game runs in full screen. The game's saves never
// hold these. A missing or unreadable file means the defaults; saving keeps any member it
// does not know, so an older build never drops what a newer one wrote.
#include <filesystem>

namespace engine {

inline constexpr const char* kDesktopSettingsFile = "desktop.json";

struct DesktopSettings {
    bool fullscreen = false;
};

DesktopSettings loadDesktopSettings(const std::filesystem::path& file);
// Replaces the file atomically; false (the old file untouched) when it cannot be written.
bool saveDesktopSettings(const std::filesystem::path& file, const DesktopSettings& settings);

}  // namespace engine
