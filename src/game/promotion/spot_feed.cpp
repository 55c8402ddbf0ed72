#include "game/promotion/spot_feed.h"

#include <algorithm>
#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/http.h"

namespace game {
namespace {

std::optional<std::string> webAddress(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    std::string address = it->get<std::string>();
    if (!engine::isWebUrl(address)) return std::nullopt;
    return address;
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

}  // namespace

bool isAcceptableSpotImage(const std::filesystem::path& file) {
    // The signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    static constexpr std::array<unsigned char, 16> kStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    std::array<unsigned char, 24> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()))) return false;
    if (!std::equal(kStart.begin(), kStart.end(), header.begin())) return false;
    const std::uint32_t width = bigEndian32(&header[16]);
    const std::uint32_t height = bigEndian32(&header[20]);
    return width > 0 && height > 0 && width <= kLargestSpotImageSide && height <= kLargestSpotImageSide;
}

std::optional<SpotAdvert> readSpotFeed(const std::string& body) {
    auto feed = nlohmann::json::parse(body, nullptr, false);
    if (!feed.is_object()) return std::nullopt;
    auto data = feed.find("data");
    if (data == feed.end() || !data->is_object()) return std::nullopt;
    auto apps = data->find("app");
    if (apps == data->end() || !apps->is_array() || apps->empty()) return std::nullopt;
    const nlohmann::json& first = apps->front();
    if (!first.is_object()) return std::nullopt;
    auto url = webAddress(first, "url");
    auto icon = webAddress(first, "icon");
    if (!url || !icon) return std::nullopt;
    return SpotAdvert{*url, *icon};
}

}  // namespace game
