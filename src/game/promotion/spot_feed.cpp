#include "game/promotion/spot_feed.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/base/bounded_read.h"
#include "engine/net/http.h"
#include "engine/base/url.h"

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

constexpr std::size_t kHeaderBytes = 24;  // signature, IHDR's length and type, width, height

std::size_t passBytes(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel) {
    if (width == 0 || height == 0) return 0;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
    return static_cast<std::size_t>(height) * (rowBytes + 1);  // each row starts with its filter byte
}

// The bytes the image data must inflate to, from the header's depth, colour type and
// interlacing; nothing when they are not a valid combination.
std::optional<std::size_t> decodedBytesOf(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                                          int interlace) {
    int channels = 0;
    switch (colourType) {
        case 0: channels = 1; break;  // grey
        case 2: channels = 3; break;  // red, green, blue
        case 3: channels = 1; break;  // palette
        case 4: channels = 2; break;  // grey and alpha
        case 6: channels = 4; break;  // red, green, blue and alpha
        default: return std::nullopt;
    }
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return std::nullopt;
    const auto bitsPerPixel = static_cast<std::uint32_t>(channels * depth);
    if (interlace == 0) return passBytes(width, height, bitsPerPixel);
    if (interlace != 1) return std::nullopt;
    // The seven passes of the interlaced layout, each a smaller image of its own.
    struct Pass { std::uint32_t x0, y0, dx, dy; };
    static constexpr Pass kPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::size_t total = 0;
    for (const Pass& pass : kPasses) {
        const std::uint32_t w = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const std::uint32_t h = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        total += passBytes(w, h, bitsPerPixel);
    }
    return total;
}

// Inflates the IDAT chunks in order, counting; false as soon as the count passes `limit` or
// the stream is broken. A file cut short stops the walk: the decoder refuses it.
bool inflatesWithin(std::string_view png, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    std::array<unsigned char, 16 * 1024> scratch{};
    std::size_t inflated = 0;
    bool ok = true, ended = false;
    std::size_t at = 8;  // after the signature
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
    while (ok && !ended && png.size() - at >= 12) {
        const std::uint32_t length = bigEndian32(&bytes[at]);
        const std::string_view type = png.substr(at + 4, 4);
        if (length > png.size() - at - 12) break;
        if (type == "IEND") break;
        if (type == "IDAT") {
            stream.next_in = const_cast<unsigned char*>(&bytes[at + 8]);
            stream.avail_in = length;
            while (ok && stream.avail_in > 0 && !ended) {
                stream.next_out = scratch.data();
                stream.avail_out = static_cast<uInt>(scratch.size());
                const int result = inflate(&stream, Z_NO_FLUSH);
                inflated += scratch.size() - stream.avail_out;
                if (inflated > limit || (result != Z_OK && result != Z_STREAM_END)) ok = false;
                ended = result == Z_STREAM_END;
            }
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    inflateEnd(&stream);
    return ok;
}

}  // namespace

bool isAcceptableSpotImage(const std::filesystem::path& file) {
    const engine::BoundedRead png = engine::readBoundedFile(file, kLargestSpotImageFile);
    return png.text && isAcceptableSpotImageData(*png.text);
}

bool isAcceptableSpotImageData(std::string_view png) {
    // The signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    static constexpr std::array<unsigned char, 16> kStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (png.size() < kHeaderBytes) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
    if (!std::equal(kStart.begin(), kStart.end(), bytes)) return false;
    const std::uint32_t width = bigEndian32(&bytes[16]);
    const std::uint32_t height = bigEndian32(&bytes[20]);
    if (width == 0 || height == 0 || width > kLargestSpotImageSide || height > kLargestSpotImageSide) return false;
    if (png.size() < kHeaderBytes + 5) return true;  // the decoder refuses what is cut short
    const auto limit = decodedBytesOf(width, height, bytes[24], bytes[25], bytes[28]);
    return limit && inflatesWithin(png, *limit);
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
