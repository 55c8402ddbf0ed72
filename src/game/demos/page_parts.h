#pragma once
// What every page of the help and every hint scene is made of: the paper background, a few
// centred lines of text, and image buttons that click on touch-down.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/core/scope.h"
#include "game/kit/game_context.h"

namespace game::demos {

inline constexpr float kPageWidth = 320;
inline constexpr float kPageCentreX = 160;
inline constexpr float kLineSpacing = 15;
inline constexpr float kTextSize = 22;  // drawn at half scale, so the lines stay crisp at @2x

// "help-back-ground.png" over the whole page.
void addBackground(GameContext& ctx, engine::Group& page);

// Black lines in the game font, centred on the page's middle column, the first at
// `firstY` and each next one 15 units lower.
void addTextLines(GameContext& ctx, engine::Group& page, const std::vector<std::string>& lines, float firstY);

struct ImageButtonSpec {
    std::string id;
    std::string file;
    engine::Vec2 size;
    engine::Vec2 pressedSize;  // the same file drawn a little smaller
    float x = 0, y = 0;
};

// The page buttons of the help, shared with the level-1 hint: Next and Previous (74 by 34,
// pressed 70 by 34) and Back (54 by 46, pressed 50 by 46) in the top-left corner.
ImageButtonSpec nextPageButton(std::string id, float x, float y);
ImageButtonSpec previousPageButton(std::string id, float x, float y);
ImageButtonSpec backButton(std::string id);

// A button that plays the tap sound on every touch-down, enabled or not, and calls
// `onRelease` when the touch ends inside it while it is enabled.
engine::ButtonPtr addClickButton(GameContext& ctx, engine::Group& parent, const ImageButtonSpec& desc,
                                 std::function<void()> onRelease);

// Slides `strip` over 1000 ms so that page `toPage` (from 1) fills the screen, then calls
// `arrived`. `back`, a button riding on the strip, is carried over by one page in the
// direction of travel 100 ms after the start, so it ends at its old place on the screen.
void slideToPage(engine::Scope& scope, const engine::GroupPtr& strip, const engine::ButtonPtr& back, int toPage,
                 int direction, std::function<void()> arrived);

// The banner strip that sits at the bottom of the help and the hint scenes.
void addBannerStrip(GameContext& ctx, engine::Group& view);

}  // namespace game::demos
