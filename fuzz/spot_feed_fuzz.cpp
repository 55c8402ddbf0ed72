// The spot advert's feed and its image, both from outside.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/promotion/spot_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    game::readSpotFeed(body);
    game::isAcceptableSpotImageData(body);
    return 0;
}
