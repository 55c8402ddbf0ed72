// The head-up display at the top of every level: the clock's text inside its frame, the
// next-piece box and its preview on the screen.
#include <gtest/gtest.h>

#include <string>

#include "game/level_count.h"
#include "game/levels/built_in_levels.h"
#include "level_fixture.h"

namespace playtest {
namespace {

struct Box {
    float left, top, right, bottom;
};

Box boxOf(const nlohmann::json& object) {
    const float x = object["x"], y = object["y"], w = object["width"], h = object["height"];
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// The frame's rim, drawn inside the image: about 8 % of its height.
constexpr float kClockRim = 26 * 0.08f;

}  // namespace

TEST(HudLayout, TheClockFitsItsFrameAndTheNextPieceBoxStaysOnScreenInEveryLevel) {
    for (int level = 1; level <= game::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelGame play(level);
        const nlohmann::json clockFrame = play.game.findObject("time.png");
        const nlohmann::json clock = play.game.findText(play.level()["clock"].get<std::string>());
        const nlohmann::json nextBox = play.game.findObject("next-object-box.png");
        ASSERT_FALSE(clockFrame.is_null());
        ASSERT_FALSE(clock.is_null());
        ASSERT_FALSE(nextBox.is_null());
        EXPECT_EQ(clock["text"], "1:00");

        const Box frame = boxOf(clockFrame), text = boxOf(clock);
        EXPECT_LE(text.right, frame.right - kClockRim) << "the clock runs past the right rim";
        EXPECT_GE(text.left, frame.left + kClockRim);
        EXPECT_LE(frame.right, 300 - 12.5f) << "the frame stays clear of the pause button";

        const Box box = boxOf(nextBox);
        EXPECT_GE(box.top, 0) << "the next-piece box pokes above the top edge";
        EXPECT_GE(box.left, 0);
        // The preview, centred in the box, fits between its top and bottom.
        // The dump is kept whole for the loop: a member of a temporary would die before it.
        const auto dump = play.game.state();
        for (const auto& o : dump["objects"]) {
            if (o["x"] != nextBox["x"] || o["y"] != nextBox["y"] || o == nextBox || !o.contains("image")) continue;
            const Box preview = boxOf(o);
            EXPECT_GE(preview.top, box.top) << o["image"];
            EXPECT_LE(preview.bottom, box.bottom) << o["image"];
        }
    }
}

}  // namespace playtest
