// Pause and resume on the level's side: its timers, the resume button and its slide-in,
// and the hand-over to the pause overlay.
#include "game/play/level_scene.h"

#include "game/overlays/overlays.h"
#include "game/kit/sound.h"
#include "game/content_size.h"

namespace game {
namespace {

constexpr engine::Vec2 kResumeStart{game::kContentWidth * 0.5f, -425};
// The button starts above the screen and slides down to y = -425 + 600 = 175, arriving 20 + 980 =
// 1000 ms after the pause.
constexpr float kResumeSlide = 600;
constexpr double kResumeSlideMs = 980;
constexpr double kResumeSlideDelayMs = 20;

// The shade over the paused field fades in while the overlay slides down.
constexpr engine::Color kPauseShadeFill{0.16f, 0.09f, 0.03f, 0.45f};
constexpr double kPauseShadeFadeMs = 300;

}  // namespace

// The pieces whose touch a pause takes away and a resume gives back: those not yet
// touched, and the waiting piece whatever its flag (a piece the player picked up before a
// count-down let it go may be touched again afterwards, but never while paused).
bool LevelScene::withdrawsTouchAtPause(const Piece& piece) const {
    return piece.notMadePhysicsFlag == 1 || (waiting_.get() == &piece && piece.body == engine::kNoBody);
}

void LevelScene::onPauseButton(engine::ButtonEvent& event) {
    // With pauseSoundOnRelease off, a press gives true != false and clicks; with it on, a press
    // gives true != true and is silent, and the release clicks instead.
    const bool clicks = event.isPress() != row_.pauseSoundOnRelease;
    if (clicks) playSound(ctx_.session.sounds.bgTapSound);
    if (event.isRelease() && event.target->isActive && !paused_) pause();
}

void LevelScene::onResumeButton(engine::ButtonEvent& event) {
    if (event.isPress()) {
        playSound(ctx_.session.sounds.bgTapSound);
        return;
    }
    if (event.target->isActive && paused_) resume();
}

std::optional<SpecialObject> LevelScene::pauseSpecialObject() {
    if (!row_.specialObjectToPauseOverlay) return std::nullopt;
    for (auto& rule : rules_) {
        // The overlay takes one special object, so the first rule that offers one wins, in the
        // order of rules_.
        if (auto object = rule->specialObject()) return object;
    }
    return std::nullopt;
}

// The order matters at the end: the overlay is handed the slide's transition, so the resume button
// must exist before it opens. The overlay then comes to the front, and the button has to be raised
// above it again.
void LevelScene::pause() {
    stopClocks();
    stopChecks();
    pauseAutoDrop();
    forEachRule([this](SpecialRule& rule) { rule.onPause(*this); });
    freezePieces();

    paused_ = true;
    pauseButton_->isActive = false;
    showPauseShade();
    showResumeButton();
    openPauseOverlay();
    resumeButton_->toFront();
}

void LevelScene::stopClocks() {
    auto& t = timers();
    engine().physics().pause();
    if (clockTimer_ != engine::kNoTimer) t.pause(clockTimer_);
    // The count-down timer is paused and keeps its id for restartClocks, whereas stopChecks
    // cancels its timers and resume starts them anew.
    if (countdownTimer_ != engine::kNoTimer) t.pause(countdownTimer_);
    if (backgroundChannel_) engine().audio().pause(anim::kTickChannel);
}

void LevelScene::stopChecks() {
    cancelTimer(fallOffTimer_);
    cancelTimer(heightTimer_);
    cancelTimer(completionTimer_);
    cancelTimer(stopTimeTimer_);
    // This abandons a running count. If the stack is still not complete at the next count-down
    // tick after resuming, the digit goes with restorePlay false, since resume has already given
    // back the clock, the alpha and the touch.
    completeFlag_ = 0;
    countdown_.countStartedFlag = 0;
}

void LevelScene::freezePieces() {
    releaseFocus();
    for (const PiecePtr& piece : pieces_) {
        piece->isFocus = false;
        // A count-down may have dimmed the pieces, and its call-off will not restore them after a
        // pause.
        piece->view->alpha = 1;
        if (withdrawsTouchAtPause(*piece)) piece->view->onTouch = nullptr;
    }
}

void LevelScene::showPauseShade() {
    pauseShade_ = engine().newRect(view(), game::kContentWidth * 0.5f, game::kContentHeight * 0.5f,
                                   game::kContentWidth, game::kContentHeight, kPauseShadeFill);
    pauseShade_->alpha = 0;
    engine::TweenSpec fade;
    fade.alpha = 1.0f;
    fade.timeMs = kPauseShadeFadeMs;
    scope().transition(pauseShade_, fade);
}

void LevelScene::showResumeButton() {
    engine::ButtonSpec button;
    button.defaultFile = "resume.png";
    button.defaultSize = {164, 48};
    button.pressedSize = {160, 48};
    button.id = "resumeButton";
    button.onEvent = [this](engine::ButtonEvent& e) { onResumeButton(e); };
    resumeButton_ = engine::Button::create(engine(), view(), button, kResumeStart.x, kResumeStart.y);
    resumeButton_->toFront();
    engine::TweenSpec slide;
    slide.y = kResumeStart.y + kResumeSlide;
    slide.timeMs = kResumeSlideMs;
    slide.delayMs = kResumeSlideDelayMs;
    tran_ = scope().transition(resumeButton_, slide);
}

void LevelScene::openPauseOverlay() {
    PauseArguments args;
    // The overlay gets this as a call because the list belongs to the scene. The views leave the
    // screen first, while the list still leads to them.
    args.removePieces = [this] {
        for (auto& piece : pieces_) {
            if (piece && piece->view) piece->view->removeSelf();
        }
        pieces_.clear();
    };
    args.nextObjectPreview = preview_;
    args.base = base_->view;
    args.tran = tran_;
    args.countdownImage = countdownImage_;
    if (auto special = pauseSpecialObject()) {
        args.specialObject = special->object;
        args.removeSpecialObject = special->remove;
    }
    pauseOverlay_ = anim::bgPauseScreen(ctx_, *this, std::move(args));
    if (pauseOverlay_) {
        // The overlay may already sit in the level's view; it is inserted just when it has another
        // parent or none.
        if (pauseOverlay_->parent() != &view()) view().insert(pauseOverlay_);
        pauseOverlay_->toFront();
    }
}

// Closing the screen comes last, so paused_ is still true while the rules' resume hooks run.
void LevelScene::resume() {
    restartClocks();
    startChecks();
    forEachRule([this](SpecialRule& rule) { rule.onResume(*this); });
    thawPieces();
    closePauseScreen();
}

void LevelScene::restartClocks() {
    auto& t = timers();
    engine().physics().start();
    // This also restarts a clock that a count-down had stopped before the pause. If the stack
    // still holds, the next counting tick pauses it again.
    if (clockTimer_ != engine::kNoTimer) t.resume(clockTimer_);
    if (countdownTimer_ != engine::kNoTimer) t.resume(countdownTimer_);
    resumeAutoDrop();
    if (backgroundChannel_) engine().audio().resume(anim::kTickChannel);
}

void LevelScene::thawPieces() {
    for (const PiecePtr& piece : pieces_) {
        piece->view->alpha = 1;
        // The pause discarded the old handler, so a new one is attached. The test must give the
        // same answer here as in freezePieces, or a piece would stay untouchable.
        if (withdrawsTouchAtPause(*piece)) attachPieceTouch(piece);
    }
}

void LevelScene::closePauseScreen() {
    pauseButton_->isActive = true;
    if (resumeButton_) resumeButton_->removeSelf();
    resumeButton_.reset();
    paused_ = false;

    // Resume can be tapped before the slide has ended. The transition is cancelled and its id
    // cleared, so that nothing later acts on a finished slide.
    if (tran_ != engine::kNoTransition) engine().transitions().cancel(tran_);
    tran_ = engine::kNoTransition;
    if (pauseOverlay_) pauseOverlay_->removeSelf();
    pauseOverlay_.reset();
    if (pauseShade_) pauseShade_->removeSelf();  // its fade, if still running, ends with it
    pauseShade_.reset();
}

}  // namespace game
