// The piece images show exactly the outlines their bodies collide with, the pieces and
// toggles that must be told apart look different, and free-standing figures are whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../tools/catalogue/asset_catalogue.h"
#include "asset_files.h"
#include "game/levels/shape_catalogue.h"

namespace {

using brimble::testing::assetDir;
using brimble::testing::loadRgba;
using brimble::testing::meanOpaqueColor;
using brimble::testing::pixelAt;
using brimble::testing::Rgba;

// Holds body units in the outline test and whole pixel positions in the border walk.
struct Point {
    double x, y;
};

double distanceToSegment(Point p, engine::Vec2 a, engine::Vec2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // t is where the point falls along the segment, clamped so that beyond an end the distance is
    // to that end. From (0,0) to (10,0), the point (13,4) gives t = 1.3, clamped to 1, and a
    // distance of 5. A segment of no length uses its start, which avoids dividing by zero.
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// A point is inside when it lies on the same side of every edge, so the corners may run either way
// round, but the polygon must be convex.
bool insideConvex(Point p, const std::vector<engine::Vec2>& polygon) {
    int sign = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int side = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        // A point on the line through an edge takes neither side, so a point on the outline itself
        // counts as inside.
        if (side == 0) continue;
        if (sign == 0) sign = side;
        else if (side != sign) return false;
    }
    return true;
}

// The union of its parts, in units around the body's centre. A part with a positive radius is a
// circle about that centre and its polygon is not looked at; otherwise the polygon is the outline.
struct Body {
    std::vector<game::PhysicsEntry> parts;
    bool contains(Point p) const {
        for (const auto& part : parts) {
            if (part.radius > 0 ? std::hypot(p.x, p.y) <= part.radius : insideConvex(p, part.polygon)) return true;
        }
        return false;
    }
    // Distance to the nearest edge of any part, inner seams included, so points near a seam
    // are treated as uncertain and skipped.
    double distanceToEdges(Point p) const {
        // Larger than the distances measured here, so the first edge replaces it.
        double nearest = 1e9;
        for (const auto& part : parts) {
            if (part.radius > 0) {
                nearest = std::min(nearest, std::abs(std::hypot(p.x, p.y) - part.radius));
                continue;
            }
            for (size_t i = 0; i < part.polygon.size(); ++i)
                nearest = std::min(nearest, distanceToSegment(p, part.polygon[i],
                                                              part.polygon[(i + 1) % part.polygon.size()]));
        }
        return nearest;
    }
};

Body bodyOf(const game::ShapeInfo& shape) {
    const auto all = game::anim::physicsProperties();
    Body body;
    // Entry numbers count from 1: entry 1 is element 0 of the physics list.
    for (int number : shape.entries) body.parts.push_back(all.at(number - 1));
    return body;
}

// Compares each image with its body pixel by pixel, at every scale: clear of the edges, a pixel
// must be opaque inside the outline and transparent outside it.
TEST(PieceImages, OpaqueAreaMatchesThePhysicsOutline) {
    constexpr double margin = 1.5;  // units kept clear of every edge, for anti-aliasing
    for (const game::ShapeInfo& shape : game::shapeCatalogue()) {
        const Body body = bodyOf(shape);
        for (int scale : brimble::assets::kImageScales) {
            const std::string file = brimble::assets::scaledName(shape.imageFile, scale);
            SCOPED_TRACE(file);
            const auto image = loadRgba(assetDir() / file);
            ASSERT_TRUE(image);
            ASSERT_EQ(image->w, std::lround(shape.offeredSize.x * scale));
            int insideSamples = 0, outsideSamples = 0, wrong = 0;
            // Dividing by the scale lets one outline and one margin serve every density. With an
            // offered width of 40 at scale 2, pixel 0 has its centre at 0.25 - 20 = -19.75. Rows
            // are not flipped, so y grows downwards in body units too.
            for (int py = 0; py < image->h; ++py)
                for (int px = 0; px < image->w; ++px) {
                    // The pixel's centre in body units, relative to the image's centre.
                    const Point p{(px + 0.5) / scale - shape.offeredSize.x / 2, (py + 0.5) / scale - shape.offeredSize.y / 2};
                    if (body.distanceToEdges(p) < margin) continue;
                    const double alpha = pixelAt(image.get(), px, py).a;
                    if (body.contains(p)) {
                        ++insideSamples;
                        if (alpha < 0.95) ++wrong;
                    } else {
                        ++outsideSamples;
                        if (alpha > 0.05) ++wrong;
                    }
                }
            // Without a least number of inside samples, an outline too small or too thin to leave
            // pixels beyond the margin would pass unchecked.
            EXPECT_GT(insideSamples, 100);
            EXPECT_EQ(wrong, 0) << "of " << insideSamples << " inside and " << outsideSamples << " outside samples";
        }
    }
}

// Hue in degrees and saturation of a colour.
struct Hue {
    // Degrees run from 0 up to 360 and saturation from 0 to 1; a grey has both at 0.
    double degrees, saturation;
};

Hue hueOf(Rgba c) {
    const double high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    const double chroma = high - low;
    // Grey and black leave here, so neither the chroma nor the highest channel is zero in the
    // divisions below.
    if (chroma <= 0) return {0, 0};
    double h;
    // Adding 6 before the remainder keeps reds that lean to blue from going negative: (1, 0, 0.5)
    // gives 5.5, which is 330 degrees.
    if (high == c.r) h = std::fmod((c.g - c.b) / chroma + 6, 6);
    else if (high == c.g) h = (c.b - c.r) / chroma + 2;
    else h = (c.r - c.g) / chroma + 4;
    return {h * 60, chroma / high};
}

// The saturation floor keeps out greys with a faint blue cast, whose hue alone would fit. The
// colour (47, 125, 246) of 255 has a hue of about 216 and a saturation of 0.81, so it passes.
bool looksBlue(Rgba c) {
    const Hue hue = hueOf(c);
    return hue.saturation > 0.35 && hue.degrees >= 195 && hue.degrees <= 250;
}

TEST(PieceImages, OnlyTheSquareThatPairsAwayIsBlue) {
    for (const game::ShapeInfo& shape : game::shapeCatalogue()) {
        SCOPED_TRACE(shape.imageFile);
        const auto image = loadRgba(assetDir() / shape.imageFile);
        ASSERT_TRUE(image);
        // Checked both ways: the shape with key "1" must look blue, and no other shape may.
        EXPECT_EQ(looksBlue(meanOpaqueColor(image.get())), shape.key == "1");
    }
}

// Straight-line distance in RGB with channels of 0..1, opacity left out; black to white is about
// 1.73.
double colorDistance(Rgba a, Rgba b) { return std::sqrt(std::pow(a.r - b.r, 2) + std::pow(a.g - b.g, 2) + std::pow(a.b - b.b, 2)); }

TEST(PieceImages, PairsThatMustBeToldApartLookDifferent) {
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {
        {"6.png", "7.png"},  // same outline, different pieces
        {"menuMusic.png", "menuMusic-0ff.png"}, {"menuSound.png", "menuSound-off.png"},
        {"music-on.png", "music-off.png"},      {"sound-on.png", "sound-off.png"},
        {"star-active.png", "star-deactive.png"}, {"1-level.png", "lock-level.png"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair.first) + " vs " + pair.second);
        const auto first = loadRgba(assetDir() / pair.first), second = loadRgba(assetDir() / pair.second);
        ASSERT_TRUE(first && second);
        // Only the mean colours are compared, so a pair that differs in its drawing but not in its
        // overall colour fails.
        EXPECT_GT(colorDistance(meanOpaqueColor(first.get()), meanOpaqueColor(second.get())), 0.15);
    }
}

TEST(PieceImages, OffTogglesAreGreyAndOnTogglesAreColoured) {
    for (const auto& desc : brimble::assets::kImages) {
        if (desc.recipe != brimble::assets::Recipe::toggle) continue;
        SCOPED_TRACE(std::string(desc.file));
        const auto image = loadRgba(assetDir() / std::string(desc.file));
        ASSERT_TRUE(image);
        const double saturation = hueOf(meanOpaqueColor(image.get())).saturation;
        // The two limits leave a gap, so a toggle with a saturation between 0.2 and 0.35 fails
        // whichever tone it has.
        if (desc.tone == brimble::assets::Tone::off) EXPECT_LT(saturation, 0.2);
        else EXPECT_GT(saturation, 0.35);
    }
}

// The longest run of pixels along the image's border that are more than half opaque.
int longestOpaqueRunOnTheBorder(const SDL_Surface* image) {
    // The border is walked clockwise from the top left corner, and each side starts past the
    // corner the last one ended on, so no pixel is counted twice: a 3 by 3 image gives 3 + 2 + 2 +
    // 1 = 8. A run can therefore carry on round a corner.
    std::vector<Point> border;
    for (int x = 0; x < image->w; ++x) border.push_back({double(x), 0});
    for (int y = 1; y < image->h; ++y) border.push_back({double(image->w - 1), double(y)});
    for (int x = image->w - 2; x >= 0; --x) border.push_back({double(x), double(image->h - 1)});
    for (int y = image->h - 2; y > 0; --y) border.push_back({0, double(y)});
    int longest = 0, run = 0;
    for (const Point& p : border) {
        run = pixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y)).a > 0.5 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A figure that stands free on the screen (the hand, the bomb, its blast, stars, digits)
// may touch its image's edge with a tip, but is never cut off flat along it.
TEST(PieceImages, FreeStandingFiguresAreNotCutAtTheImageEdge) {
    using brimble::assets::Recipe;
    // Other recipes are passed over, since their images may rightly fill the border.
    for (const auto& desc : brimble::assets::kImages) {
        if (desc.recipe != Recipe::hand && desc.recipe != Recipe::bomb && desc.recipe != Recipe::explosion &&
            desc.recipe != Recipe::star && desc.recipe != Recipe::digit)
            continue;
        for (int scale : brimble::assets::kImageScales) {
            const std::string file = brimble::assets::scaledName(desc.file, scale);
            SCOPED_TRACE(file);
            const auto image = loadRgba(assetDir() / file);
            ASSERT_TRUE(image);
            // The limit grows with the scale, so it stands for the same length of edge at each
            // density: 3 pixels at scale 1, 6 at scale 2.
            EXPECT_LE(longestOpaqueRunOnTheBorder(image.get()), 3 * scale);
        }
    }
}

}  // namespace
