#include "game/promotion/spot_feed.h"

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

}  // namespace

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
