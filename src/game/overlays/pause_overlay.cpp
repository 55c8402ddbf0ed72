// The pause overlay: a heading, Retry, Help and Quit, and the two toggles, sliding down
// into view with the level's own Resume button.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "game/overlays/overlays.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"
#include "game/kit/pack_navigation.h"
#include "game/kit/setting_toggle.h"
#include "game/kit/sound.h"
#include "engine/core/scene.h"

namespace game::anim {
namespace {

constexpr ButtonLook kRetryLook{"replay.png", {164, 48}, {160, 48}};
constexpr ButtonLook kHelpLook{"help.png", {164, 48}, {160, 48}};
constexpr ButtonLook kQuitLook{"quit.png", {164, 48}, {160, 48}};

// Final places: the level's Resume button arrives at (160, 175), under the heading; Retry,
// Help and Quit follow it 4 units apart, then the toggles. The toggles stay clear of the
// base at y 422.
constexpr engine::Vec2 kHeadingAt{160, 95};
constexpr engine::Vec2 kRetryAt{160, 227};
constexpr engine::Vec2 kHelpAt{160, 279};
constexpr engine::Vec2 kQuitAt{160, 331};
constexpr engine::Vec2 kMusicAt{118, 377};
constexpr engine::Vec2 kSoundAt{202, 377};

// A card behind Resume, Retry, Help, Quit and the toggles sets them apart from the field
// and its lines, 12 units of it showing round them on every side (Resume, the level's own
// button, is drawn in front of the overlay). It is opaque, so that the stack and the
// target lines do not show faintly through it.
constexpr engine::Vec2 kCardAt{160, 273};
constexpr engine::Vec2 kCardSize{188, 268};
constexpr engine::Color kCardFill{1.0f, 0.97f, 0.9f, 1.0f};
constexpr engine::Color kCardEdge{0.55f, 0.33f, 0.15f, 1.0f};

constexpr float kSlideDistance = 500;
constexpr double kSlideMs = 1000;

class PauseOverlay : public engine::Group {
public:
    PauseOverlay(GameContext& ctx, engine::Scene& scene, PauseArguments args)
        : ctx_(ctx), scene_(scene), args_(std::move(args)) {}

    void build() {
        auto& engine = ctx_.engine;
        buildCard();
        engine.newImage(*this, "pause-text.png", 160, 74, kHeadingAt.x, kHeadingAt.y);
        makeButton(ctx_, *this, kRetryLook, kRetryAt.x, kRetryAt.y, TapSound::onPress, [this] { retry(); },
                   "retryButton");
        makeButton(ctx_, *this, kHelpLook, kHelpAt.x, kHelpAt.y, TapSound::onPress, [this] { openHelp(); },
                   "helpButton");
        makeButton(ctx_, *this, kQuitLook, kQuitAt.x, kQuitAt.y, TapSound::onPress, [this] { quit(); },
                   "quitButton");
        makeSettingToggle(ctx_, *this, Setting::music, kPauseMusicLook, kMusicAt.x, kMusicAt.y);
        makeSettingToggle(ctx_, *this, Setting::sound, kPauseSoundLook, kSoundAt.x, kSoundAt.y);

        y = -kSlideDistance;
        engine::TweenSpec slide;
        slide.y = 0.0f;
        slide.timeMs = kSlideMs;
        slide_ = scene_.scope().transition(shared_from_this(), slide);
    }

private:
    GameContext& ctx_;
    engine::Scene& scene_;
    PauseArguments args_;
    engine::TransitionId slide_ = engine::kNoTransition;

    void buildCard() {
        auto card = ctx_.engine.newRect(*this, kCardAt.x, kCardAt.y, kCardSize.x, kCardSize.y, kCardFill);
        card->stroke = kCardEdge;
        card->strokeWidth = 2;
        card->cornerRadius = 14;
    }

    // Retry starts the same level afresh without the carried pieces; Quit keeps them.
    void retry() {
        const std::string& own = scene_.sceneName();
        leaveTo(own.empty() ? retrySceneName(ctx_) : own, true);
    }
    void quit() { leaveTo(leaveSceneName(ctx_, kMenuScene), false); }

    // A scene change asked for while another fade runs would be ignored and leave the
    // level half torn down; such a release does nothing.
    void leaveTo(const std::string& scene, bool dropCarriedPieces) {
        if (!sceneChangeAllowed(ctx_)) return;
        auto keepAlive = shared_from_this();  // removing the overlay would free it
        leaveLevel();
        if (dropCarriedPieces) ctx_.session.savedObjects = 0;
        changeScene(ctx_, scene);
    }

    void openHelp() {
        if (ctx_.engine.scenes().isFading() || ctx_.engine.scenes().popup()) return;
        ctx_.session.popUpFlag = 1;
        ctx_.engine.scenes().showPopup(kHelpScene);
    }

    void leaveLevel() {
        auto& engine = ctx_.engine;
        engine.physics().start();
        if (args_.removePieces) args_.removePieces();
        if (args_.nextObjectPreview) args_.nextObjectPreview->removeSelf();
        engine.transitions().cancel(slide_);
        if (args_.countdownImage) args_.countdownImage->removeSelf();
        // The count-down's tick, which the pause holds on its channel, ends with the level
        // instead of staying held into the next scene.
        if (engine.audio().isPaused(kTickChannel)) engine.audio().stop(kTickChannel);
        engine.transitions().cancel(args_.tran);
        if (args_.removeSpecialObject) {
            args_.removeSpecialObject();
        } else if (args_.specialObject) {
            args_.specialObject->removeSelf();
        }
        // The overlay's buttons go with it; the pressed one is kept alive by its handler.
        removeSelf();
        if (args_.base) args_.base->removeSelf();
    }
};

}  // namespace

engine::GroupPtr bgPauseScreen(GameContext& ctx, engine::Scene& scene, PauseArguments args) {
    ctx.engine.input().setFocus(nullptr);
    auto overlay = std::make_shared<PauseOverlay>(ctx, scene, std::move(args));
    overlay->build();
    return overlay;
}

}  // namespace game::anim
