/*
 * Draws the backdrop and the labelled numbers of the result screens, with 18 units between label
 * and value.
 */
#include "game/overlays/results_layout.h"

#include "engine/base/number_format.h"
#include "engine/core/engine.h"
#include "game/content_size.h"

namespace game::anim {
namespace {
// The label ends and the value starts a little either side of the panel's middle.
constexpr float kLabelRight = 150;
constexpr float kValueLeft = 168;
}  // namespace

void showBackdrop(GameContext& ctx, engine::Group& group) {
    ctx.engine.newImage(group, "back.png", game::kContentWidth, game::kContentHeight, game::kContentWidth / 2,
                        game::kContentHeight / 2);
}

void showResultLine(GameContext& ctx, engine::Group& group, const std::string& label, long long value, float y,
                    float textSize) {
    const auto& font = ctx.session.font;
    // The width is known once the text is made, so each text is created first and then shifted by
    // half its width. A label 60 wide moves to x 120 and ends at 150; a value 60 wide moves to 198
    // and starts at 168.
    auto labelText = ctx.engine.newText(group, label, kLabelRight, y, font, textSize);
    labelText->x = kLabelRight - labelText->width / 2;
    auto valueText = ctx.engine.newText(group, engine::formatNumber(value), kValueLeft, y, font, textSize);
    valueText->x = kValueLeft + valueText->width / 2;
}

}  // namespace game::anim
