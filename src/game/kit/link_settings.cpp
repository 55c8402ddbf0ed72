/*
 * Reads the settings file into a LinkSettings and works out where that file is by default. Loading
 * gives up when the file cannot be read within its size limit or its top level is not a JSON
 * object. Past that point a member of the wrong type is skipped like a missing one, so one bad
 * entry does not cost the others.
 */
#include "game/kit/link_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/platform/assets.h"
#include "engine/base/bounded_read.h"
#include "game/app_name.h"
#include "game/storage/file_limits.h"

namespace game {
namespace {

void readText(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

std::optional<LinkSettings> loadLinkSettings(const std::filesystem::path& file, std::string* error) {
    const engine::BoundedRead text = engine::readBoundedFile(file, kSettingsFileLimit);
    if (!text.text) {
        if (error) {
            *error = "cannot read settings file " + file.string() + ": it " +
                     engine::describeReadFailure(text.failure, kSettingsFileLimit);
        }
        return std::nullopt;
    }
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object either, so the one check below catches both cases.
    nlohmann::json j = nlohmann::json::parse(*text.text, nullptr, false);
    if (!j.is_object()) {
        if (error) *error = "settings file " + file.string() + " is not a JSON object";
        return std::nullopt;
    }
    LinkSettings s;
    readText(j, "storePageUrl", s.storePageUrl);
    readText(j, "storeShortLink", s.storeShortLink);
    readText(j, "sharePictureUrl", s.sharePictureUrl);
    readText(j, "socialAppId", s.socialAppId);
    readText(j, "socialGraphUrl", s.socialGraphUrl);
    readText(j, "storePackageName", s.storePackageName);
    readText(j, "storeRatingPageTemplate", s.storeRatingPageTemplate);
    readText(j, "publisherPageUrl", s.publisherPageUrl);
    readText(j, "microblogShareUrl", s.microblogShareUrl);
    readText(j, "spotAdFeedUrl", s.spotAdFeedUrl);
    readText(j, "advertAppId", s.advertAppId);
    readText(j, "advertAppSignature", s.advertAppSignature);
    readText(j, "connectivityProbeUrl", s.connectivityProbeUrl);
    // Only a JSON integer counts: 2500.0 or "2500" leaves the default 3000. A negative number
    // becomes 0, which probeTimeoutMs later replaces with its own default, and 5000000000 becomes
    // INT32_MAX.
    if (auto it = j.find("connectivityTimeoutMs"); it != j.end() && it->is_number_integer()) {
        // Read wide and bounded: a value past an int would otherwise wrap to a short limit.
        const std::int64_t ms = it->is_number_unsigned() && it->get<std::uint64_t>() > INT32_MAX
                                    ? INT32_MAX
                                    : std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, INT32_MAX);
        s.connectivityTimeoutMs = static_cast<int>(ms);
    }
    // A banner that is not an object, or an address that is not text, is passed over alone. The
    // map entry is made at the first text address, so a banner without one gets no entry at all.
    if (auto banners = j.find("bannerStoreUrls"); banners != j.end() && banners->is_object()) {
        for (const auto& [banner, platforms] : banners->items()) {
            if (!platforms.is_object()) continue;
            for (const auto& [platform, url] : platforms.items()) {
                if (url.is_string()) s.bannerStoreUrls[banner][platform] = url.get<std::string>();
            }
        }
    }
    return s;
}

// The environment's path comes first and is returned without an existence check, so a wrong one
// shows as a read failure in loadLinkSettings instead of quietly giving way to another file.
std::filesystem::path defaultLinkSettingsFile() {
    // Installed beside the assets; in a build tree, the source tree's config/.
    if (const char* env = std::getenv("BRIMBLE_SETTINGS")) return env;
    std::filesystem::path besideAssets = engine::Assets::defaultDirectory(kAppName).parent_path() / "config" / "links.json";
    if (std::filesystem::exists(besideAssets)) return besideAssets;
#ifdef BRIMBLE_SOURCE_CONFIG
    return BRIMBLE_SOURCE_CONFIG;
#else
    // The last resort is relative to the working directory.
    return "config/links.json";
#endif
}

}  // namespace game
