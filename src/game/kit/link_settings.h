#pragma once
// Every address and identifier the game uses to reach outside services. None is built
// into the game: they come from the settings file (default config/links.json). The user's
// secrets come from the user's own settings (user_secrets.h): the access token never lives
// here, and the advert signature here is only a placeholder that the user's own replaces.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace game {

struct LinkSettings {
    std::string storePageUrl;       // the game's page in the store
    std::string storeShortLink;     // short link to it, ending the share texts
    std::string sharePictureUrl;    // picture of social posts
    std::string socialAppId;        // 15 digits
    std::string socialGraphUrl;     // base address of the social network's graph requests
    std::string storePackageName;   // reverse-domain package name
    std::string storeRatingPageTemplate;  // web page of the store's rating page, "{package}" replaced
    std::string publisherPageUrl;   // the store page listing the maker's games
    std::string microblogShareUrl;  // the microblog's web share page, path "/share"
    std::string spotAdFeedUrl;      // JSON feed of the spot advert
    std::string advertAppId;        // 24 hexadecimal characters
    std::string advertAppSignature; // 40 hexadecimal characters; a placeholder, see advertSignature()
    std::string connectivityProbeUrl;
    int connectivityTimeoutMs = 3000;
    // Per banner ("bottomBanner1" .. "bottomBanner6") and platform key ("android", ...).
    std::map<std::string, std::map<std::string, std::string>> bannerStoreUrls;
};

// Reads the settings file; members missing from it keep their empty defaults. Returns
// nothing (with a reason in `error`) when the file cannot be read or is not JSON.
std::optional<LinkSettings> loadLinkSettings(const std::filesystem::path& file, std::string* error = nullptr);
std::filesystem::path defaultLinkSettingsFile();

}  // namespace game
