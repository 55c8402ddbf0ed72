// The pointer, reported in window points, lands on what is drawn under it in the
// drawable's pixels, at every scale of the output and with margins on either side.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/desktop/pointer_place.h"

namespace {

constexpr engine::Size kContent{320, 480};

TEST(PointerPlace, APointMapsToTheContentDrawnUnderItAtEveryScale) {
    const struct {
        const char* what;
        int pointsW, pointsH, pixelsW, pixelsH;
        float x, y;
        bool onContent;
        float contentX, contentY;
    } cases[] = {
        {"1x, filled", 480, 720, 480, 720, 240, 360, true, 160, 240},
        {"scale 2: twice the pixels", 480, 720, 960, 1440, 240, 360, true, 160, 240},
        {"scale 2, a corner", 480, 720, 960, 1440, 0, 0, true, 0, 0},
        {"scale 2, the last point", 480, 720, 960, 1440, 479.5f, 719.5f, true, 319.666f, 479.666f},
        {"scale 1.5", 320, 480, 480, 720, 160, 240, true, 160, 240},
        // 800 x 720 points at scale 2: the content is 960 pixels wide, centred in 1600, so
        // its left edge is at point 160.
        {"scale 2, a margin on the left", 800, 720, 1600, 1440, 150, 360, false, -6.667f, 240},
        {"scale 2, the content's left edge", 800, 720, 1600, 1440, 160, 360, true, 0, 240},
        {"scale 2, a margin on the right", 800, 720, 1600, 1440, 641, 360, false, 320.667f, 240},
        {"scale 2, a margin below", 480, 900, 960, 1800, 240, 850, false, 160, 506.667f},
    };
    for (const auto& c : cases) {
        const engine::PointerPlace place =
            engine::pointerPlace(kContent, c.pointsW, c.pointsH, c.pixelsW, c.pixelsH, c.x, c.y);
        EXPECT_EQ(place.onContent, c.onContent) << c.what;
        EXPECT_NEAR(place.content.x, c.contentX, 0.01f) << c.what;
        EXPECT_NEAR(place.content.y, c.contentY, 0.01f) << c.what;
    }
}

TEST(PointerPlace, ACollapsedWindowDividesByNothing) {
    const engine::PointerPlace place = engine::pointerPlace(kContent, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(std::isfinite(place.content.x));
    EXPECT_TRUE(std::isfinite(place.content.y));
}

}  // namespace
