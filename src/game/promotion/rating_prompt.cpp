// The rating prompt: a modal group above the whole screen until the player answers.
#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/core/engine.h"
#include "game/promotion/promotion.h"
#include "game/promotion/promotion_layer.h"
#include "game/promotion/store_rating.h"
#include "game/kit/sound.h"
#include "game/kit/saved_game.h"
#include "engine/base/timers.h"
#include "game/content_size.h"

namespace game::anim {
namespace {

constexpr double kStoreDelayMs = 10;
constexpr float kButtonY = 372;
constexpr const char* kPromptName = "ratingPrompt";

// An absent record, or one without a `rateUs` member, counts as not rated, so the prompt still
// opens.
bool playerHasRated(GameContext& ctx) {
    auto record = readGameData(ctx, kGameDataFile);
    return record && gameDataInt(*record, "rateUs", 0) == 1;
}

// Hidden at once (so it takes no further touch) and taken off the stage on the next
// step, outside the button handler that answered it.
void closePrompt(GameContext& ctx, const std::weak_ptr<engine::Group>& weakPrompt) {
    auto prompt = weakPrompt.lock();
    if (!prompt) return;
    prompt->isVisible = false;
    // The lambda holds a strong reference, which keeps the group alive until the removal has run.
    ctx.engine.timers().start(0, [prompt](engine::TimerEvent&) { prompt->removeSelf(); });
}

using Answer = std::function<void(engine::Button&)>;

void addAnswerButton(GameContext& ctx, engine::Group& prompt, const std::string& file, float x, Answer onRelease) {
    engine::ButtonSpec desc{
        .defaultFile = file,
        .defaultSize = {89, 40},
        .pressedFile = file,
        .pressedSize = {85, 40},
        .id = file,
        .onEvent =
            [&ctx, onRelease = std::move(onRelease)](engine::ButtonEvent& event) {
                // An answer that closes the prompt clears isActive first, so another release of
                // that button before the group is gone does nothing.
                if (!event.target || !event.target->isActive) return;
                if (event.isPress()) {
                    playSound(ctx, ctx.session.sounds.bgTapSound);
                } else {
                    onRelease(*event.target);
                }
            },
    };
    engine::Button::create(ctx.engine, prompt, std::move(desc), x, kButtonY);
}

}  // namespace

void rateUs(GameContext& ctx) {
    if (playerHasRated(ctx)) return;

    auto prompt = ctx.engine.newGroup(promotionLayer(ctx));
    prompt->name = kPromptName;
    // Inserted first, so the title and the buttons added after it lie above it and stay usable.
    auto backdrop = ctx.engine.newImage(*prompt, "back.png", game::kContentWidth, game::kContentHeight,
                                        game::kContentWidth / 2, game::kContentHeight / 2);
    // Nothing beneath the prompt can be used while it is open.
    backdrop->onTouch = [](const engine::TouchEvent&) { return true; };
    backdrop->onTap = [](const engine::TapEvent&) { return true; };
    ctx.engine.newImage(*prompt, "title.png", 311, 269, 160, 200);

    // The handlers belong to buttons inside the prompt. A strong reference in them would form a
    // cycle and keep the group alive after its removal.
    std::weak_ptr<engine::Group> weakPrompt = prompt;
    addAnswerButton(ctx, *prompt, kRatingNoButton, 110, [&ctx, weakPrompt](engine::Button& no) {
        no.isActive = false;
        closePrompt(ctx, weakPrompt);
    });
    addAnswerButton(ctx, *prompt, kRatingYesButton, 210, [&ctx, weakPrompt](engine::Button& yes) {
        if (ctx.session.internet != 1) {
            showConnectionAlert(ctx);  // the prompt stays open
            return;
        }
        // Cleared only past the connection check, so that Yes can be pressed again after the
        // alert.
        yes.isActive = false;
        closePrompt(ctx, weakPrompt);
        // This timer captures the context alone, so it does not depend on the prompt, whose
        // removal is due earlier, at delay 0.
        ctx.engine.timers().start(kStoreDelayMs, [&ctx](engine::TimerEvent&) { recordRatingAndOpenStore(ctx); });
    });
}

}  // namespace game::anim

namespace game {

engine::Group* shownRatingPrompt(GameContext& ctx) {
    engine::Group* layer = existingPromotionLayer(ctx);
    if (!layer || !layer->isShown()) return nullptr;
    for (const auto& child : layer->children()) {
        // An answered prompt is hidden first and removed a step later. In between it is still a
        // child of the layer, and the visibility test keeps it from being returned.
        if (child->name != anim::kPromptName || !child->isVisible || child->isRemoved()) continue;
        if (auto* prompt = dynamic_cast<engine::Group*>(child.get())) return prompt;
    }
    return nullptr;
}

}  // namespace game
