#pragma once
// Link settings whose every address lies under one base address: a loopback server of a
// test, or a closed loopback port so that nothing leaves the machine. Header-only and free
// of the test framework, so the benchmarks use it too.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace harness {

inline nlohmann::json loopbackLinkSettings(const std::string& base, int connectivityTimeoutMs) {
    nlohmann::json banners = nlohmann::json::object();
    for (int i = 1; i <= 6; ++i) {
        banners["bottomBanner" + std::to_string(i)] = {{"android", base + "/store/game" + std::to_string(i)}};
    }
    return {
        {"storePageUrl", base + "/store/brimble"},
        {"storeShortLink", base + "/s/brimble"},
        {"sharePictureUrl", base + "/media/icon.png"},
        {"socialAppId", "100000000000000"},
        {"socialGraphUrl", base + "/graph"},
        {"storePackageName", "com.example.brimble"},
        {"storeRatingPageTemplate", base + "/store/details?id={package}"},
        {"publisherPageUrl", base + "/store/developer"},
        {"microblogShareUrl", base + "/share"},
        {"spotAdFeedUrl", base + "/feed/spot.json"},
        {"advertAppId", "000000000000000000000000"},
        {"advertAppSignature", "0000000000000000000000000000000000000000"},
        {"connectivityProbeUrl", base + "/probe"},
        {"connectivityTimeoutMs", connectivityTimeoutMs},
        {"bannerStoreUrls", banners},
    };
}

inline std::filesystem::path writeLinkSettings(const std::filesystem::path& file, const nlohmann::json& settings) {
    std::ofstream out(file, std::ios::trunc);
    out << settings.dump(2) << '\n';
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace harness
