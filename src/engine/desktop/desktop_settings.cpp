#include "engine/desktop/desktop_settings.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/diagnostics.h"
#include "engine/platform/storage.h"

namespace engine {

namespace {

constexpr const char* kFullscreenMember = "fullscreen";
constexpr std::size_t kDesktopSettingsLimit = 256 * 1024;  // a few words of JSON; more is no settings file

nlohmann::json readObject(const std::filesystem::path& file) {
    const std::optional<std::string> text = Storage::readFile(file, kDesktopSettingsLimit);
    if (!text) return nlohmann::json::object();
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    return json.is_object() ? json : nlohmann::json::object();
}

// A directory or FIFO in the file's place is no settings file: it is moved aside under its
// name with ".damaged" added, as the game's saves are, so a fresh file can take its place.
void setAsideWhatIsNoFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto type = std::filesystem::status(file, ec).type();
    if (ec || type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular) return;
    std::filesystem::path aside = file;
    aside += ".damaged";
    std::filesystem::rename(file, aside, ec);  // when it cannot be, the write below fails and says so
}

}  // namespace

DesktopSettings loadDesktopSettings(const std::filesystem::path& file) {
    const nlohmann::json json = readObject(file);
    DesktopSettings settings;
    if (auto it = json.find(kFullscreenMember); it != json.end() && it->is_boolean()) settings.fullscreen = it->get<bool>();
    return settings;
}

void DesktopSettingsKeeper::rememberFullscreen(bool fullscreen) {
    DesktopSettings settings = loadDesktopSettings(file_);
    settings.fullscreen = fullscreen;
    if (saveDesktopSettings(file_, settings) || unsavedTold_) return;
    unsavedTold_ = true;
    Diagnostic() << "cannot save " << file_.string() << "; the window's full-screen choice holds for this run only";
}

bool saveDesktopSettings(const std::filesystem::path& file, const DesktopSettings& settings) {
    nlohmann::json json = readObject(file);
    json[kFullscreenMember] = settings.fullscreen;
    setAsideWhatIsNoFile(file);
    return Storage::writeFileAtomic(file, json.dump(2) + "\n");
}

}  // namespace engine
