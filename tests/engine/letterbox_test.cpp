// The content's place in a window of any shape, and the way a pointer maps back to it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/letterbox.h"

namespace {

constexpr engine::Size kContent{320, 480};

TEST(Letterbox, ScalesUniformlyCentresAndLeavesMarginsOnTheSpareAxis) {
    const struct {
        int outW, outH;
        float scale;
        int x, y, width, height;
    } cases[] = {
        {320, 480, 1, 0, 0, 320, 480},          // exactly the content
        {640, 960, 2, 0, 0, 640, 960},          // twice
        {1000, 600, 1.25f, 300, 0, 400, 600},   // wide: margins left and right
        {1920, 1080, 2.25f, 600, 0, 720, 1080}, // a full-screen landscape monitor
        {400, 1000, 1.25f, 0, 200, 400, 600},   // tall: margins above and below
        {240, 360, 0.75f, 0, 0, 240, 360},      // the smallest window
        {1001, 600, 1.25f, 300, 0, 400, 600},   // an uneven margin: the odd pixel goes right
        {321, 481, 1.0020833f, 0, 0, 321, 481}, // a pixel more each way: rounded to fill
    };
    for (const auto& c : cases) {
        const engine::Letterbox box = engine::letterboxFor(kContent, c.outW, c.outH);
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        EXPECT_NEAR(box.scale, c.scale, 1e-5);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
        // The shape stays 2:3 to within the rounding of one pixel.
        EXPECT_NEAR(static_cast<double>(box.width) / box.height, 2.0 / 3.0, 1.0 / box.height);
        EXPECT_LE(box.x + box.width, c.outW);
        EXPECT_LE(box.y + box.height, c.outH);
    }
}

TEST(Letterbox, ACollapsedWindowStillGivesAUsableBox) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{-5, 100}, std::pair{1, 1}, std::pair{5000, 1}}) {
        const engine::Letterbox box = engine::letterboxFor(kContent, w, h);
        EXPECT_GT(box.scale, 0) << w << "x" << h;
        EXPECT_TRUE(std::isfinite(box.scale));
        EXPECT_GE(box.width, 1);
        EXPECT_GE(box.height, 1);
    }
}

TEST(Letterbox, PointerPositionsMapThroughTheSameTransformAndMarginsAreOffTheContent) {
    const engine::Letterbox box = engine::letterboxFor(kContent, 1000, 600);  // content at x 300..700
    const struct {
        float px, py;
        bool onContent;
        float x, y;  // content units
    } cases[] = {
        {300, 0, true, 0, 0},             // the content's top-left corner
        {500, 300, true, 160, 240},       // the centre
        {699, 599, true, 319.2f, 479.2f}, // the last pixel
        {700, 300, false, 320, 240},      // just past the right edge
        {299, 300, false, -0.8f, 240},    // the left margin
        {100, 490, false, -160, 392},     // deep in the left margin
        {950, 10, false, 520, 8},         // the right margin
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        EXPECT_EQ(box.contains(c.px, c.py), c.onContent);
        const engine::Vec2 p = box.toContent(c.px, c.py);
        EXPECT_NEAR(p.x, c.x, 1e-3);
        EXPECT_NEAR(p.y, c.y, 1e-3);
    }
    // Tall windows put the margins above and below.
    const engine::Letterbox tall = engine::letterboxFor(kContent, 400, 1000);
    EXPECT_FALSE(tall.contains(200, 150));
    EXPECT_TRUE(tall.contains(200, 500));
    EXPECT_FALSE(tall.contains(200, 850));
}

TEST(Letterbox, FitsTheContentSizeItIsGiven) {
    // Landscape content in the same wide window fills its height with less margin.
    const engine::Letterbox box = engine::letterboxFor({480, 320}, 1000, 600);
    EXPECT_NEAR(box.scale, 1.875f, 1e-5);
    EXPECT_EQ(box.x, 50);
    EXPECT_EQ(box.width, 900);
    EXPECT_EQ(box.height, 600);
    const engine::Vec2 corner = box.toContent(949, 599);
    EXPECT_NEAR(corner.x, 479.47f, 1e-2);
}

}  // namespace
