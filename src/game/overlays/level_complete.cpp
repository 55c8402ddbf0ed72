// The level-complete screen: score, best score, stars revealed one by one, the record
// updates, the rating rules, the interstitials after levels 7 and 14, the exit buttons
// (usable from the last star on), the share row and the banner strip.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/overlays/overlays.h"
#include "game/overlays/results_layout.h"
#include "game/overlays/scoring.h"
#include "game/promotion/promotion.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"
#include "game/kit/pack_navigation.h"
#include "game/kit/records_access.h"
#include "game/kit/sound.h"
#include "game/promotion/promotion_looks.h"
#include "game/storage/level_records.h"
#include "engine/core/scene.h"

namespace game::anim {
namespace {

constexpr ButtonLook kMenuLook{"menu.png", {93, 41}, {88, 41}};
constexpr ButtonLook kNextLook{"next.png", {90, 40}, {85, 40}};

constexpr float kTextSize = 24;
constexpr double kStarIntervalMs = 900;
constexpr engine::Vec2 kStarSize{42, 38};
constexpr float kStarSpacing = 70;
// The share row: its label, then E-mail, Facebook and Twitter.
constexpr float kShareLabelX = 88;
constexpr std::array<float, 3> kShareButtonX{156, 203, 250};

// Where the panel and what sits on it go: the last level has a taller panel.
struct CompleteLayout {
    const char* panelFile;
    engine::Vec2 panelSize;
    float panelY;
    float scoreY, bestY, starsY;
    float exitRowY, shareRowY;
};

constexpr CompleteLayout kLevelLayout{"levelCompBack.png", {299, 232}, 190, 160, 196, 250, 338, 393};
constexpr CompleteLayout kLastLevelLayout{"gameCompBack.png", {309, 278}, 196, 170, 206, 268, 358, 404};

// An empty string means no interstitial; build tests for that, and also skips levels 7 and 14 of a
// pack.
std::string interstitialAfter(int level) {
    if (level == 7) return "Brimble_Level_Complete_Odd";
    if (level == 14) return "Brimble_Level_Complete_Even";
    return {};
}

// Must be owned by a shared_ptr before build runs, because showStars calls shared_from_this. build
// records the win first and draws afterwards; the last star's timer then unlocks the exit buttons,
// and leaveTo takes timers and exit buttons down.
class LevelCompleteScreen : public engine::Group {
public:
    LevelCompleteScreen(GameContext& ctx, engine::Scene& scene) : ctx_(ctx), scene_(scene) {}

    // Call it once per screen, since each call records the win and adds its images and buttons
    // again. An unset game mode counts as mode 1.
    std::array<int, 2> build(int heightCount, int minutesLeft, int secondsLeft) {
        auto& engine = ctx_.engine;
        SessionState& session = ctx_.session;
        const int level = session.currentLevel;
        const int mode = session.gameMode.value_or(1);
        LevelRecords& records = levelRecords(ctx_);
        // A try ends on the level's own card: the game is not done.
        const bool editorTry = playsEditorTry(ctx_);
        const CompleteLayout& layout = playsLastLevel(ctx_, level) && !editorTry ? kLastLevelLayout : kLevelLayout;

        playSound(ctx_, session.sounds.levelCompleteSound, 0);
        const scoring::WinResult result = scoring::scoreWin(heightCount, minutesLeft, secondsLeft);
        // The best before this win, then the whole win in one step, so no crash splits it.
        // A try from the editor keeps no record (the level tried may not be saved): its win
        // gives the level its proof.
        if (editorTry && ctx_.bestRuns.tryWon) ctx_.packPlay->editorTry->proof = ctx_.bestRuns.tryWon(*ctx_.packPlay);
        // The old best is read before recordWin below, since afterwards this win could itself be
        // the stored best and a new record would pass unnoticed. A pack win goes through
        // recordPackWin instead, whose result serves as the old best. A try has 0 here.
        const int storedBest = editorTry ? 0
                               : ctx_.packPlay ? recordPackWin(ctx_, result.score, result.stars)
                                               : records.bestScore(level, mode);
        if (!ctx_.packPlay) {
            records.recordWin(level, mode, {result.elapsedSeconds, result.score, result.stars});
            if (ctx_.bestRuns.levelWon) ctx_.bestRuns.levelWon(level, result.score);
        }

        showBackdrop(ctx_, *this);
        if (auto location = interstitialAfter(level); !location.empty() && !ctx_.packPlay) showInterstitial(ctx_, location);
        engine.newImage(*this, layout.panelFile, layout.panelSize.x, layout.panelSize.y, kCentreX, layout.panelY);
        showResultLine(ctx_, *this, "Score", result.score, layout.scoreY, kTextSize);

        // With an old best of 20000, a score of 23000 plays the sound and is shown as Best; an
        // equal score plays nothing. A try's old best of 0 would make any positive score sound
        // like a record, hence the extra test.
        if (!editorTry && storedBest < result.score) playSound(ctx_, session.sounds.highScoreSound, 0);
        showResultLine(ctx_, *this, "Best", std::max(storedBest, result.score), layout.bestY, kTextSize);

        if (!editorTry) {
            const int streak = scoring::nextThreeStarStreak(session.continuous3LevelCompletes, result.stars);
            session.continuous3LevelCompletes = streak;
            if (scoring::opensRatingPrompt(streak, level, result.stars, session.rateUsSession, session.internet)) {
                // Set before the prompt opens; while it stays 1, opensRatingPrompt refuses later
                // wins.
                session.rateUsSession = 1;
                rateUs(ctx_);
            }
        }

        showStars(result.stars, layout.starsY);
        buildExitButtons(level, layout.exitRowY);
        // Taken after the win is recorded, so that the shared total can include it.
        totalScore_ = records.totalScore();
        buildShareRow(layout.shareRowY);
        insert(bottomBanners(ctx_, "android", kBannerAt.x, kBannerAt.y));
        return {result.score, result.stars};
    }

private:
    GameContext& ctx_;
    engine::Scene& scene_;
    std::vector<engine::TimerId> starTimers_;
    std::vector<engine::ButtonPtr> exitButtons_;
    long long totalScore_ = 0;

    // Draws three inactive stars at once, then times an active one over each star earned. The
    // count must be 1 to 3: with 0 no timer would be the last, and the exit buttons would stay
    // disabled.
    void showStars(int stars, float rowY) {
        auto& engine = ctx_.engine;
        for (int slot = 0; slot < 3; ++slot) {
            engine.newImage(*this, "star-deactive.png", kStarSize.x, kStarSize.y, starX(slot), rowY);
        }
        // The timers belong to the scene's scope and capture a bare this, so one could fire after
        // the screen is gone; the weak pointer lets it return before it touches freed memory.
        std::weak_ptr<engine::DisplayObject> self = shared_from_this();
        for (int slot = 0; slot < stars; ++slot) {
            const bool last = slot == stars - 1;
            // Slots 0, 1 and 2 are due at 900, 1800 and 2700 ms. With two stars, slot 1 is the
            // last and unlocks the exits at 1800.
            starTimers_.push_back(scene_.scope().timer(kStarIntervalMs * (slot + 1), [this, self, slot, rowY,
                                                                                      last](engine::TimerEvent&) {
                if (self.expired()) return;
                playSound(ctx_, ctx_.session.sounds.starSound, 0);
                ctx_.engine.newImage(*this, "star-active.png", kStarSize.x, kStarSize.y, starX(slot), rowY);
                if (last) enableExits();
            }));
        }
    }

    // Slot 1 sits on the centre line: slots 0, 1 and 2 give x 90, 160 and 230.
    static float starX(int slot) { return kCentreX + kStarSpacing * static_cast<float>(slot - 1); }

    // The try is tested first, so that trying out a last level still offers Replay instead of the
    // publisher's page, in step with the layout chosen in build.
    void buildExitButtons(int level, float rowY) {
        auto add = [&](const ButtonLook& look, float x, TapSound tap, std::function<void()> action, const char* id) {
            auto button = makeButton(ctx_, *this, look, x, rowY, tap, std::move(action), id);
            setButtonEnabled(*button, false);
            exitButtons_.push_back(button);
        };
        auto menu = [&](float x) {
            add(kMenuLook, x, TapSound::onPress, [this] { leaveTo(leaveSceneName(ctx_, kMenuScene), true); }, "menuButton");
        };
        auto replay = [&](float x) {
            add(kReplayLook, x, TapSound::onPress, [this] { leaveTo(retrySceneName(ctx_), true); }, "replayButton");
        };
        if (playsEditorTry(ctx_)) {  // back to the editor, or try again
            menu(105);
            replay(215);
            return;
        }
        if (playsLastLevel(ctx_, level)) {
            menu(105);
            add(kMoreAppsLook, 215, TapSound::onRelease, [this] { openPublisherPage(ctx_); }, "moreAppsButton");
            return;
        }
        // Menu, Replay, Next from left to right, Replay in the middle.
        menu(52);
        replay(160);
        add(kNextLook, 267, TapSound::onRelease,
            [this] { leaveTo(nextSceneName(ctx_), false); }, "nextButton");
    }

    void enableExits() {
        for (auto& button : exitButtons_) setButtonEnabled(*button, true);
    }

    // Menu and Replay drop the pieces carried over; Next keeps what the won level left.
    void leaveTo(const std::string& scene, bool dropCarriedPieces) {
        // Tested before anything is taken down, so a refused change leaves the buttons in place
        // for another tap.
        if (!sceneChangeAllowed(ctx_)) return;
        // Holds the screen until this method returns, in case the steps below drop the last other
        // reference to it.
        auto keepAlive = shared_from_this();
        for (auto id : starTimers_) ctx_.engine.timers().cancel(id);
        starTimers_.clear();
        if (dropCarriedPieces) ctx_.session.savedObjects = 0;
        for (auto& button : exitButtons_) button->removeSelf();
        exitButtons_.clear();
        changeScene(ctx_, scene);
    }

    // These buttons stay out of exitButtons_, so they are not disabled during the star reveal and
    // leaveTo does not remove them. Their handlers read totalScore_ when tapped.
    void buildShareRow(float rowY) {
        showShareLabel(ctx_, *this, {kShareLabelX, rowY});
        makeButton(ctx_, *this, kScoreMailLook, kShareButtonX[0], rowY, TapSound::onRelease,
                   [this] { mailScore(ctx_, totalScore_); }, "mailButton");
        makeButton(ctx_, *this, kSocialLook, kShareButtonX[1], rowY, TapSound::onRelease,
                   [this] { postScore(ctx_, totalScore_); }, "facebookButton");
        makeButton(ctx_, *this, kMicroblogLook, kShareButtonX[2], rowY, TapSound::onRelease,
                   [this] { tweetScore(ctx_, totalScore_); }, "twitterButton");
    }
};

}  // namespace

// The scene's view keeps the screen after the local pointer ends. The caller gets the numbers back
// and has no group to add, unlike with onGameOver.
std::array<int, 2> scoreCount(GameContext& ctx, engine::Scene& scene, int heightCount, int minutesLeft,
                              int secondsLeft) {
    auto screen = std::make_shared<LevelCompleteScreen>(ctx, scene);
    scene.view().insert(screen);
    return screen->build(heightCount, minutesLeft, secondsLeft);
}

}  // namespace game::anim
