// The spot feed comes from outside: only a well-formed entry with web addresses passes.
#include "game/promotion/spot_feed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <zlib.h>

namespace {

// The first bytes of a PNG whose header names that size, and nothing after them: the
// check reads the header only.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is given because the zero bytes would end a C string early: 8 bytes of signature,
    // 4 of chunk length (0x0d, or 13) and 4 of chunk type make 16.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t side : {width, height}) {
        // PNG stores numbers with the highest byte first: a width of 186 becomes 00 00 00 ba.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((side >> shift) & 0xff));
    }
    // Bit depth 8, colour type 6 (red, green, blue and alpha), then compression, filter and
    // interlace at 0. That makes 29 bytes in all, without the chunk's checksum.
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

// The first of two entries wins, an unknown member such as "x" does no harm, and an icon over
// plain http is accepted.
TEST(SpotFeed, ReadsTheFirstAppOfTheList) {
    auto advert = game::readSpotFeed(
        R"j({"data":{"app":[{"url":"https://store.example.com/a","icon":"http://img.example.com/a.png","x":1},)j"
        R"j({"url":"https://store.example.com/b","icon":"https://img.example.com/b.png"}]}})j");
    ASSERT_TRUE(advert);
    EXPECT_EQ(advert->url, "https://store.example.com/a");
    EXPECT_EQ(advert->icon, "http://img.example.com/a.png");
}

// The wrong type turns up at each level in turn: the document, "data", "app", the entry and its
// two fields. An exception would fail the test too, so each has to end in an empty result.
TEST(SpotFeed, RefusesBrokenAndHostileReplies) {
    const char* const replies[] = {
        "",
        "<html>not json</html>",
        R"j({"data":{"app":[{"url":"https://a.example.com","icon":"https://a.example.com/i.png"})j",  // cut short
        R"j([{"data":{}}])j",
        R"j({"data":[]})j",
        R"j({"data":{"app":[]}})j",
        R"j({"data":{"app":{"1":{"url":"https://a.example.com","icon":"https://a.example.com/i.png"}}}})j",
        R"j({"data":{"app":["https://a.example.com"]}})j",
        R"j({"data":{"app":[{"icon":"https://a.example.com/i.png"}]}})j",
        R"j({"data":{"app":[{"url":"https://a.example.com"}]}})j",
        R"j({"data":{"app":[{"url":42,"icon":"https://a.example.com/i.png"}]}})j",
        R"j({"data":{"app":[{"url":"https://a.example.com","icon":["https://a.example.com/i.png"]}]}})j",
        R"j({"data":{"app":[{"url":"javascript:alert(1)","icon":"https://a.example.com/i.png"}]}})j",
        R"j({"data":{"app":[{"url":"https://a.example.com","icon":"file:///etc/passwd"}]}})j",
        R"j({"data":{"app":[{"url":"https://a.example.com","icon":"/local/path.png"}]}})j",
        R"j({"data":{"app":[{"url":"market://details?id=x","icon":"https://a.example.com/i.png"}]}})j",
    };
    for (const char* reply : replies) EXPECT_FALSE(game::readSpotFeed(reply)) << reply;
}

TEST(SpotImage, OnlyAPngOfASensibleSizePassesBeforeItIsDecoded) {
    struct Case {
        std::string bytes;
        bool accepted;
    };
    // A side of 1024 passes and 1025 does not, and zero is refused. With both sides at 0xffffffff
    // a 32-bit product would wrap round to 1, so a check on the area alone could be fooled.
    // Cutting at 20 bytes leaves the width but not the height, and bytes 12 to 15 hold the chunk
    // type.
    const Case cases[] = {
        {pngHeader(186, 122), true},
        {pngHeader(1024, 1024), true},
        {pngHeader(1025, 61), false},
        {pngHeader(93, 40000), false},
        {pngHeader(0, 61), false},
        {pngHeader(0xffffffffu, 0xffffffffu), false},
        {pngHeader(186, 122).substr(0, 20), false},                   // cut short
        {"GIF89a" + pngHeader(186, 122).substr(6), false},             // another format
        {pngHeader(186, 122).replace(12, 4, "tEXt"), false},           // the size chunk missing
        {"", false},
    };
    std::string pattern = (std::filesystem::temp_directory_path() / "brimble-spot-image-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and the
    // path must be taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern, file = dir / "spotad.png";
    for (const Case& c : cases) {
        // Truncating matters because one file serves all cases, and a shorter one would otherwise
        // keep the tail of the one before. The stream closes at the end of the statement, ahead of
        // the check.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(game::isAcceptableSpotImage(file), c.accepted) << c.bytes.size() << " bytes";
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(game::isAcceptableSpotImage(file)) << "no file";
    std::filesystem::remove_all(dir);
}

// A whole PNG: the header for that size and depth (8 bits, red, green, blue and alpha), then
// image data that inflates to `rawBytes` bytes, then the end.
std::string pngInflatingTo(std::uint32_t side, std::size_t rawBytes, int interlace = 0) {
    const auto chunk = [](const std::string& type, const std::string& data) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((data.size() >> shift) & 0xff));
        const std::string body = type + data;
        // The checksum covers the chunk type and the data, while the length written before them
        // counts the data alone.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        out += body;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((crc >> shift) & 0xff));
        return out;
    };
    // Takes the 8 bytes of the two sides from pngHeader. With 4 bytes here and the interlace byte
    // after them, the header data reaches its 13 bytes.
    std::string header = pngHeader(side, side).substr(16, 8) + std::string("\x08\x06\0\0", 4);
    header.push_back(static_cast<char>(interlace));
    // Zero is also a valid filter byte, so these are proper rows, and they pack so well that 64 MB
    // becomes a small file.
    const std::string raw(rawBytes, '\0');
    // compress needs room for the worst case and then sets packedSize to the length it used; the
    // resize drops the unused rest.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

TEST(SpotImage, ImageDataThatInflatesBeyondItsPixelsIsRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // Each of the 16 rows has one filter byte and 16 pixels of 4 bytes, so 16 * 65 = 1040 bytes.
    const std::size_t exact16 = 16 * (1 + 16 * 4);
    // The limit works upwards only: 1041 bytes are refused, while 520 pass and are left to the
    // decoder. The interlaced image needs 42 bytes, but the same pixels without passes need 3 * 13
    // = 39, so a count that ignored the passes would refuse a valid file. In the last case, offset
    // 41 is where the packed data begins: 8 bytes of signature, 25 of header chunk, then 8 of
    // length and type.
    const Case cases[] = {
        {"exactly its pixels", pngInflatingTo(16, exact16), true},
        {"fewer bytes (the decoder refuses it)", pngInflatingTo(16, exact16 / 2), true},
        {"one byte too many", pngInflatingTo(16, exact16 + 1), false},
        {"the largest side inflating to 64 MB", pngInflatingTo(1024, 64u * 1024 * 1024), false},
        // Three by three in seven passes: rows of 1, 0, 0, 1, 2, 1 and 3 pixels (passes 1 to 7),
        // 1, 0, 0, 1, 1, 2 and 1 rows high, each row with its filter byte.
        {"interlaced, exactly its passes", pngInflatingTo(3, 5 + 5 + 9 + 10 + 13, 1), true},
        {"interlaced, one byte beyond its passes", pngInflatingTo(3, 5 + 5 + 9 + 10 + 13 + 1, 1), false},
        {"broken image data", pngInflatingTo(16, exact16).replace(41, 4, "\xff\xff\xff\xff"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(game::isAcceptableSpotImageData(c.bytes), c.accepted) << c.name;
}

}  // namespace
