// The level-failed screen: the points the stack earned, the level's best score, and
// Replay or the level selection. Nothing is recorded; a loss ends the three-star streak.
#include <algorithm>
#include <memory>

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
#include "game/storage/level_records.h"
#include "engine/core/scene.h"

namespace game::anim {
namespace {

constexpr ButtonLook kLevelsLook{"level.png", {114, 42}, {110, 42}};

constexpr float kTextSize = 20;
constexpr engine::Vec2 kPanelSize{296, 252};
constexpr float kPanelY = 180;
constexpr float kScoreY = 194;
constexpr float kBestY = 232;
constexpr float kButtonRowY = 340;
constexpr float kLevelsX = 95;
constexpr float kReplayX = 225;

class LevelFailedScreen : public engine::Group {
public:
    explicit LevelFailedScreen(GameContext& ctx) : ctx_(ctx) {}

    void build(int heightCount) {
        SessionState& session = ctx_.session;
        playSound(ctx_, session.sounds.levelFailedSound, 0);
        const int score = scoring::failedScore(heightCount);
        session.continuous3LevelCompletes = 0;
        const int storedBest = levelRecords(ctx_).bestScore(session.currentLevel, session.gameMode.value_or(1));
        if (storedBest < score) playSound(ctx_, session.sounds.highScoreSound, 0);

        showBackdrop(ctx_, *this);
        ctx_.engine.newImage(*this, "gameover_back.png", kPanelSize.x, kPanelSize.y, kCentreX, kPanelY);
        showResultLine(ctx_, *this, "Score", score, kScoreY, kTextSize);
        showResultLine(ctx_, *this, "Best", std::max(storedBest, score), kBestY, kTextSize);

        levels_ = makeButton(ctx_, *this, kLevelsLook, kLevelsX, kButtonRowY, TapSound::onPress,
                             [this] { leaveTo(leaveSceneName(ctx_, kLevelSelectionScene), false); }, "levelsButton");
        replay_ = makeButton(ctx_, *this, kReplayLook, kReplayX, kButtonRowY, TapSound::onPress,
                             [this] { leaveTo(retrySceneName(ctx_), true); }, "replayButton");
        insert(bottomBanners(ctx_, "android", kBannerAt.x, kBannerAt.y));
    }

private:
    GameContext& ctx_;
    engine::ButtonPtr levels_, replay_;

    // Replay drops the pieces carried over from an earlier win; the level selection keeps
    // them for the level chosen there. The screen itself stays up under the fade.
    void leaveTo(const std::string& scene, bool dropCarriedPieces) {
        if (!sceneChangeAllowed(ctx_)) return;
        auto keepAlive = shared_from_this();
        if (dropCarriedPieces) ctx_.session.savedObjects = 0;
        levels_->removeSelf();
        replay_->removeSelf();
        changeScene(ctx_, scene);
    }
};

}  // namespace

engine::GroupPtr onGameOver(GameContext& ctx, engine::Scene&, int heightCount) {
    auto screen = std::make_shared<LevelFailedScreen>(ctx);
    screen->build(heightCount);
    return screen;
}

}  // namespace game::anim
