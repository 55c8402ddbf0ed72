/*
 * Lays out the hub once, in create: the shared screen top, then three buttons that change scene,
 * with the best heights written under two of them. The back button is tied to the keyboard by its
 * name, which buildEndlessScreenTop gives it and buttonFor looks up.
 */
#include "game/endless/endless_hub.h"

#include <string>

#include "game/endless/daily_date.h"
#include "game/endless/endless_names.h"
#include "game/endless/endless_pace.h"
#include "game/endless/endless_scores.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"
#include "game/kit/sound.h"
#include "game/content_size.h"

namespace game {
namespace {

constexpr ButtonLook kRunLook{"endless-run.png", {164, 48}, {160, 46}};
constexpr ButtonLook kDailyLook{"daily.png", {164, 48}, {160, 46}};
constexpr ButtonLook kScoresLook{"scores.png", {164, 48}, {160, 46}};
constexpr engine::Color kInk{0.23f, 0.14f, 0.08f, 1};

}  // namespace

void buildEndlessScreenTop(GameContext& ctx, engine::Group& group, const char* heading, const char* backTo) {
    ctx.engine.newImage(group, "back.png", game::kContentWidth, game::kContentHeight, game::kContentWidth / 2,
                        game::kContentHeight / 2);
    ctx.engine.newImage(group, heading, 230, 50, 160, 70);
    // Copied into a string because the button's callback runs long after this call, when the
    // caller's pointer may no longer hold.
    const std::string target = backTo;
    makeButton(ctx, group, kBackButtonLook, 30, 28, TapSound::onRelease, [&ctx, target] { changeScene(ctx, target); },
               "backButton");
}

void EndlessHubScene::create() {
    ensureSoundsLoaded(ctx_);
    auto& group = view();
    buildEndlessScreenTop(ctx_, group, "endless-title.png", kMenuScene);
    // Read once, so the date shown and the best looked up belong to the same day, even if midnight
    // passes while the hub is open.
    const std::string today = endless::dateText(endless::today(ctx_));
    // The free kind ignores the date: its best is over all days.
    const int bestRun = bestEndlessHeight(ctx_, EndlessKind::free, today);
    const int bestToday = bestEndlessHeight(ctx_, EndlessKind::daily, today);

    makeButton(ctx_, group, kRunLook, 160, 160, TapSound::onRelease, [this] { changeScene(ctx_, kEndlessScene); },
               "endlessButton");
    ctx_.engine.newText(group, "BEST  " + endless::heightText(bestRun), 160, 196, ctx_.session.font, 15, kInk);
    makeButton(ctx_, group, kDailyLook, 160, 250, TapSound::onRelease, [this] { changeScene(ctx_, kDailyScene); },
               "dailyButton");
    ctx_.engine.newText(group, "TODAY " + today + "   BEST  " + endless::heightText(bestToday), 160, 286,
                        ctx_.session.font, 15, kInk)
        ->name = "dailyBest";
    makeButton(ctx_, group, kScoresLook, 160, 340, TapSound::onRelease, [this] { changeScene(ctx_, kScoresScene); },
               "scoresButton");
}

engine::Button* EndlessHubScene::buttonFor(KeyRole role) const {
    // Roles other than back get null, as does back when no such button is shown.
    return role == KeyRole::back ? engine::findShownButton(view(), "backButton") : nullptr;
}

}  // namespace game
