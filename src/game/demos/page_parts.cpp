/*
 * Builds the shared pieces of a page into a group the caller supplies. The button helpers only
 * fill an ImageButtonSpec; addClickButton turns one into a live button. slideToPage works on a
 * strip of pages lying side by side, each kPageWidth wide.
 */
#include "game/demos/page_parts.h"

#include <utility>

#include "game/promotion/promotion.h"
#include "game/kit/sound.h"
#include "game/content_size.h"

namespace game::demos {

void addBackground(GameContext& ctx, engine::Group& page) {
    ctx.engine.newImage(page, "help-back-ground.png", game::kContentWidth, game::kContentHeight, kPageCentreX,
                        game::kContentHeight / 2);
}

void addTextLines(GameContext& ctx, engine::Group& page, const std::vector<std::string>& lines, float firstY) {
    float y = firstY;
    for (const std::string& line : lines) {
        engine::TextPtr text = ctx.engine.newText(page, line, kPageCentreX, y, ctx.session.font, kTextSize);
        // The half scale brings the 22-unit text down to 11, which fits the 15-unit line step.
        text->xScale = 0.5f;
        text->yScale = 0.5f;
        y += kLineSpacing;
    }
}

ImageButtonSpec nextPageButton(std::string id, float x, float y) {
    return {std::move(id), "helpNext.png", {74, 34}, {70, 34}, x, y};
}

ImageButtonSpec previousPageButton(std::string id, float x, float y) {
    return {std::move(id), "prev.png", {74, 34}, {70, 34}, x, y};
}

ImageButtonSpec backButton(std::string id) { return {std::move(id), "helpBack.png", {54, 46}, {50, 46}, 45, 40}; }

engine::ButtonPtr addClickButton(GameContext& ctx, engine::Group& parent, const ImageButtonSpec& desc,
                                 std::function<void()> onRelease) {
    engine::ButtonSpec button;
    button.defaultFile = desc.file;
    button.defaultSize = desc.size;
    button.pressedSize = desc.pressedSize;
    button.id = desc.id;
    // The callback outlives this call, so it owns onRelease but refers to ctx, which must live as
    // long as the button.
    button.onEvent = [&ctx, onRelease = std::move(onRelease)](engine::ButtonEvent& event) {
        if (event.isPress()) {
            anim::playSound(ctx, ctx.session.sounds.bgTapSound, 0);
        } else if (event.target && event.target->isActive) {
            onRelease();
        }
    };
    return engine::Button::create(ctx.engine, parent, std::move(button), desc.x, desc.y);
}

void slideToPage(engine::Scope& scope, const engine::GroupPtr& strip, const engine::ButtonPtr& back, int toPage,
                 int direction, std::function<void()> arrived) {
    constexpr double kSlideMs = 1000;
    constexpr double kBackFollowsMs = 100;
    engine::TweenSpec slide;
    // Page 1 rests at x = 0, page 2 at -320 and page 3 at -640.
    slide.x = -kPageWidth * static_cast<float>(toPage - 1);
    slide.timeMs = kSlideMs;
    slide.onComplete = std::move(arrived);
    scope.transition(strip, std::move(slide));
    // Going forward, a button at 45 moves to 365 on the strip; with the strip 320 further left it
    // shows at 45 again. Direction is 1 forward and -1 back.
    scope.timer(kBackFollowsMs, [back, direction](engine::TimerEvent&) {
        back->x += kPageWidth * static_cast<float>(direction);
    });
}

void addBannerStrip(GameContext& ctx, engine::Group& view) {
    // No banner may be available, and then nothing is inserted.
    if (engine::GroupPtr banner = anim::bottomBanners(ctx, "android", 160, 455)) view.insert(banner);
}

}  // namespace game::demos
