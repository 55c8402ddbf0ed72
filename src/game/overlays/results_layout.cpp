#include "game/overlays/results_layout.h"

#include "engine/engine.h"

namespace game::anim {
namespace {
constexpr float kLabelX = 112;
constexpr float kValueX = 214;
}  // namespace

void showBackdrop(GameContext& ctx, engine::Group& group) {
    ctx.engine.newImage(group, "back.png", engine::kContentWidth, engine::kContentHeight, engine::kContentWidth / 2,
                        engine::kContentHeight / 2);
}

void showResultLine(GameContext& ctx, engine::Group& group, const std::string& label, long long value, float y,
                    float textSize) {
    const auto& font = ctx.session.font;
    ctx.engine.newText(group, label, kLabelX, y, font, textSize);
    ctx.engine.newText(group, engine::formatNumber(value), kValueX, y, font, textSize);
}

}  // namespace game::anim
