/*
 * Builds a screen with two score columns on one card. create() lays down the shared endless screen
 * top and the card, then runs one lambda twice, so both columns share a layout and differ in
 * title, kind, list, height and element name. Each score becomes one line of text, and a line with
 * a run id also gets a watch mark keyed by that id. The scores are read once, when the scene is
 * created.
 */
#include "game/endless/scores_scene.h"

#include <string>
#include <vector>

#include "game/endless/endless_hub.h"
#include "game/endless/endless_pace.h"
#include "game/endless/endless_scores.h"
#include "game/kit/high_scores_access.h"
#include "game/kit/navigation.h"
#include "game/kit/sound.h"
#include "game/menus/watch_mark.h"
#include "game/play/level_rules.h"

namespace game {
namespace {

constexpr engine::Color kInk{0.23f, 0.14f, 0.08f, 1};
constexpr engine::Color kCardFill{1.0f, 0.97f, 0.9f, 1.0f};
constexpr engine::Color kCardEdge{0.55f, 0.33f, 0.15f, 1.0f};
constexpr float kLineStep = 15;
// The lines stand a little left of the card's middle, to leave room for the watch mark at
// the right end of a line whose run is kept.
constexpr float kLineX = 152;
constexpr float kWatchMarkX = 298;
constexpr engine::Vec2 kWatchMarkSize{17, 14};

// Places count from 1. The time is split into minutes and seconds for clockText: 125 seconds go in
// as 2 and 5.
std::string scoreLine(int place, const HighScore& score) {
    return std::to_string(place) + ".  " + endless::heightText(score.metres) + "   " + std::to_string(score.pieces) +
           " pieces   " + rules::clockText({score.seconds / 60, score.seconds % 60}) + "   " + score.date;
}

}  // namespace

void ScoresScene::create() {
    ensureSoundsLoaded(ctx_);
    auto& engine = ctx_.engine;
    auto& group = view();
    buildEndlessScreenTop(ctx_, group, "scores-title.png", kEndlessHubScene);
    auto card = engine.newRect(group, 160, 291, 296, 358, kCardFill);
    card->stroke = kCardEdge;
    card->strokeWidth = 2;
    card->cornerRadius = 14;

    HighScores& scores = highScores(ctx_);
    const auto column = [&](const char* title, EndlessKind kind, const std::vector<HighScore>& list, float top,
                            const char* name) {
        engine.newText(group, title, 160, top, ctx_.session.font, 16, kInk);
        if (list.empty()) engine.newText(group, "none yet", 160, top + kLineStep + 4, ctx_.session.font, 12, kInk);
        const std::vector<long long> ids = highScoreIds(ctx_, kind);
        float y = top + kLineStep + 4;
        for (std::size_t place = 0; place < list.size(); ++place) {
            const std::string line = scoreLine(static_cast<int>(place) + 1, list[place]);
            engine.newText(group, line, kLineX, y, ctx_.session.font, 12, kInk)->name = name;
            // Ids match scores by position in the list. The check keeps a shorter id list from
            // being read past its end; a score without an id gets its text but no mark.
            if (place < ids.size()) {
                addWatchMarkAt(ctx_, group, highScoreRunKey(toString(kind), ids[place]), {kWatchMarkX, y},
                               kWatchMarkSize, std::string(name) + "Watch");
            }
            y += kLineStep;
        }
    };
    // The first line stands at 128 + 19 = 147 and each further one 15 lower, so ten scores end at
    // 282, clear of the daily title at 305.
    column("ENDLESS", EndlessKind::free, scores.endlessBest(), 128, "endlessScore");
    column("DAILY CHALLENGE", EndlessKind::daily, scores.dailyBest(), 305, "dailyScore");
}

engine::Button* ScoresScene::buttonFor(KeyRole role) const {
    return role == KeyRole::back ? engine::findShownButton(view(), "backButton") : nullptr;
}

}  // namespace game
