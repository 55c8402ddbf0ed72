#pragma once
// The spot advert's feed: a JSON object whose data.app[1] (the first element of the list
// `app` in the object `data`) names the promoted app's address and its image. The feed
// comes from outside: anything else, and any address that is not http or https, is
// refused.
#include <optional>
#include <string>

namespace game {

struct SpotAdvert {
    std::string url;   // the address a tap opens
    std::string icon;  // the address of the image
};

std::optional<SpotAdvert> readSpotFeed(const std::string& body);

inline constexpr const char* kSpotImageFile = "spotad.png";

}  // namespace game
