#pragma once
// The spot advert's feed: a JSON object whose data.app[1] (the first element of the list
// `app` in the object `data`) names the promoted app's address and its image. The feed
// comes from outside: anything else, and any address that is not http or https, is
// refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct SpotAdvert {
    std::string url;   // the address a tap opens
    std::string icon;  // the address of the image
};

std::optional<SpotAdvert> readSpotFeed(const std::string& body);

inline constexpr const char* kSpotImageFile = "spotad.png";

// The downloaded image comes from outside as well, and a few hundred kilobytes of PNG can
// decode into gigabytes of pixels. Only a PNG whose header names at most this many pixels
// a side passes, read from the header before anything is decoded. The image is drawn at
// 93 by 61 units, so even a dense screen needs far less.
// The header can lie about what follows, so the image data is inflated once, counting, and
// refused when it inflates to more bytes than the pixels the header names can hold (a small
// file can inflate to hundreds of megabytes).
inline constexpr std::uint32_t kLargestSpotImageSide = 1024;
inline constexpr std::size_t kLargestSpotImageFile = 1024 * 1024;
bool isAcceptableSpotImage(const std::filesystem::path& file);
bool isAcceptableSpotImageData(std::string_view png);

}  // namespace game
