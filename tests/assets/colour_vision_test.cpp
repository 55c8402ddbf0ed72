// The artwork under simulated colour blindness: the blue square is told from every other
// piece and help box, and the red line and the count-down stand out from the field; and
// the check itself fails on pieces that such a sight would confuse.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/asset_files.h"
#include "colour_vision.h"
#include "storage/scratch_dir.h"

namespace {

using namespace brimble::vision;

// Builds the failure message, one line per confusion with both names, the sight and the distance.
// The tests stream it into their expectations, so it runs only when one fails.
std::string describe(const std::vector<Confusion>& found) {
    std::string text;
    for (const Confusion& c : found) {
        text += c.first + " / " + c.second + " under " + toString(c.sight) + ": " + std::to_string(c.distance) + "\n";
    }
    return text;
}

TEST(ColourVision, TheBlueSquareIsToldFromEveryOtherPieceUnderEverySight) {
    const auto found = confusions(brimble::testing::assetDir(), kBlueSquare, otherPieces());
    EXPECT_TRUE(found.empty()) << describe(found);
}

TEST(ColourVision, TheRedLineAndTheCountDownStandOutFromTheFieldUnderEverySight) {
    const auto found = unreadable(brimble::testing::assetDir(), fieldMarks(), kField);
    EXPECT_TRUE(found.empty()) << describe(found);
}

// A flat square of one colour, optionally with a white ring on it, written as a PNG.
void writeSquare(const std::filesystem::path& file, unsigned rgb, bool ring) {
    // The surface frees itself on leaving the function, also when the ASSERT below returns early;
    // that ASSERT is why the function must return void.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    // The colour is packed as 0xRRGGBB and cairo wants 0..1: 0x2f7df6 gives 47/255, 125/255 and
    // 246/255.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_paint(cr);
    if (ring) {
        // The two circles run in opposite directions, so under cairo's default winding rule the
        // inner one cancels the outer and stays unfilled: a band from radius 8 to 15 is painted
        // white.
        cairo_arc(cr, 24, 24, 15, 0, 6.2832);
        cairo_arc_negative(cr, 24, 24, 8, 6.2832, 0);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface.get(), file.string().c_str()), CAIRO_STATUS_SUCCESS);
}

// The cases that must not be confused put Sight::typical in the last member only to fill it; the
// test reads it when confusable is set.
struct PairCase {
    const char* what;
    unsigned first, second;
    bool ringOnFirst;
    bool confusable;
    Sight sight;  // a sight that confuses them (when they are confusable)
};

// GoogleTest finds this overload by the type of its argument and prints the case's name instead of
// its raw bytes.
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.what; }

class ColourVisionPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(ColourVisionPairs, TheCheckFindsExactlyThePairsSomeSightConfuses) {
    const PairCase c = GetParam();
    brimble_test::ScratchDir dir;
    writeSquare(dir.path() / "first.png", c.first, c.ringOnFirst);
    writeSquare(dir.path() / "second.png", c.second, false);
    const auto found = confusions(dir.path(), "first.png", {"second.png"});
    EXPECT_EQ(!found.empty(), c.confusable) << describe(found);
    if (c.confusable) {
        bool named = false;
        // Other sights may confuse the pair as well, so the expected one may stand anywhere in the
        // list.
        for (const Confusion& f : found) named = named || f.sight == c.sight;
        EXPECT_TRUE(named) << describe(found);
    }
}

// The second and last cases use the same two colours and differ only in the ring, so the ring
// alone must make the pair distinct. The cases are named by index because GoogleTest does not
// accept the spaces in `what` as part of a test name.
INSTANTIATE_TEST_SUITE_P(
    Squares, ColourVisionPairs,
    ::testing::Values(PairCase{"the same colour", 0x2f7df6, 0x2f7df6, false, true, Sight::typical},
                      PairCase{"blue and purple without red cones", 0x2f7df6, 0xa552d6, false, true, Sight::protanopia},
                      PairCase{"red and green without green cones", 0xd03030, 0x7a7a2a, false, true, Sight::deuteranopia},
                      PairCase{"blue and teal without blue cones", 0x3a80c0, 0x3fa0a0, false, true, Sight::tritanopia},
                      PairCase{"blue and yellow", 0x2f7df6, 0xffc52e, false, false, Sight::typical},
                      PairCase{"blue with a ring and purple", 0x2f7df6, 0xa552d6, true, false, Sight::typical}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The mark and the field are two steps of 255 apart (128 and 130), while the white one is 125
// above the field: the first must be reported and the second must not.
TEST(ColourVision, AMarkAsDarkAsItsFieldIsHardToRead) {
    brimble_test::ScratchDir dir;
    writeSquare(dir.path() / "mark.png", 0x808080, false);
    writeSquare(dir.path() / "field.png", 0x828282, false);
    writeSquare(dir.path() / "bright.png", 0xffffff, false);
    EXPECT_FALSE(unreadable(dir.path(), {"mark.png"}, "field.png").empty());
    EXPECT_TRUE(unreadable(dir.path(), {"bright.png"}, "field.png").empty());
}

// missing.png is never written, so the list must hold an entry for it; otherwise a lost image
// would count as one that is easily told apart.
TEST(ColourVision, AnImageThatDoesNotDecodeIsReportedNotPassed) {
    brimble_test::ScratchDir dir;
    writeSquare(dir.path() / "first.png", 0x2f7df6, false);
    EXPECT_FALSE(confusions(dir.path(), "first.png", {"missing.png"}).empty());
}

}  // namespace
