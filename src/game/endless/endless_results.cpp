/*
 * Files a finished run among the high scores, then builds the panel that reports it, with its
 * sound, four lines of text and three buttons. The group is returned without being put in the
 * scene; that is left to the caller. Opening the results is what records the run, so it must
 * happen once a run.
 */
#include "game/endless/endless_results.h"

#include <string>

#include "game/endless/endless_names.h"
#include "game/endless/endless_pace.h"
#include "game/endless/endless_scores.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"
#include "game/kit/sound.h"
#include "game/play/level_rules.h"

namespace game {
namespace {

constexpr ButtonLook kRetryLook{"replay (2).png", {114, 42}, {110, 40}};
constexpr ButtonLook kMenuLook{"menu.png", {93, 41}, {89, 39}};
constexpr ButtonLook kScoresLook{"scores-small.png", {93, 41}, {89, 39}};
constexpr engine::Vec2 kPanelAt{160, 220};
constexpr float kFirstLineY = 172, kLineStep = 24;
// Replay and Menu in the panel's foot, Scores under the panel.
constexpr engine::Vec2 kRetryAt{100, 308}, kMenuAt{222, 308}, kScoresAt{160, 372};
constexpr engine::Color kInk{0.23f, 0.14f, 0.08f, 1};
constexpr engine::Color kNewBest{0.75f, 0.2f, 0.1f, 1};

// 125 seconds become 2 and 5 for clockText.
std::string timeText(int seconds) { return rules::clockText({seconds / 60, seconds % 60}); }

}  // namespace

engine::GroupPtr openEndlessResults(GameContext& ctx, engine::Scene& scene, const EndlessRunResult& run) {
    const bool newBest = recordEndlessRun(ctx, run);
    // Read after the recording, so that it takes in this run: 15 m after a best of 12 m shows as
    // the new best of 15. Equalling the old best is not a new one.
    const int best = bestEndlessHeight(ctx, run.kind, run.date);
    anim::playSound(ctx, newBest ? ctx.session.sounds.highScoreSound : ctx.session.sounds.levelFailedSound);

    auto& engine = ctx.engine;
    auto screen = engine::Group::create();
    screen->name = "endlessResults";
    engine.newImage(*screen, "run-over.png", 296, 252, kPanelAt.x, kPanelAt.y);
    const std::string lines[] = {
        (run.kind == EndlessKind::daily ? "DAILY " + run.date : std::string("ENDLESS")),
        "HEIGHT  " + endless::heightText(run.metres),
        "PIECES  " + std::to_string(run.pieces) + "    TIME  " + timeText(run.seconds),
        (newBest ? "NEW BEST!  " : "BEST  ") + endless::heightText(best),
    };
    float y = kFirstLineY;
    for (const std::string& line : lines) {
        auto text = engine.newText(*screen, line, kPanelAt.x, y, ctx.session.font, 17, kInk);
        // The fourth line is known by its address, so the loop must go by reference, and the index
        // must follow if lines are added before it.
        if (newBest && &line == &lines[3]) text->color = kNewBest;
        y += kLineStep;
    }
    // Retry reopens the scene the run was played in, so a daily run leads to a daily one. The name
    // is copied to keep the callback free of the scene itself.
    const std::string again = scene.sceneName();
    makeButton(ctx, *screen, kRetryLook, kRetryAt.x, kRetryAt.y, TapSound::onRelease,
               [&ctx, again] { changeScene(ctx, again.empty() ? std::string(kEndlessScene) : again); }, "retryButton");
    makeButton(ctx, *screen, kMenuLook, kMenuAt.x, kMenuAt.y, TapSound::onRelease,
               [&ctx] { changeScene(ctx, kMenuScene); }, "menuButton");
    makeButton(ctx, *screen, kScoresLook, kScoresAt.x, kScoresAt.y, TapSound::onRelease,
               [&ctx] { changeScene(ctx, kScoresScene); }, "scoresButton");
    return screen;
}

}  // namespace game
