// The periodic checks of a level (completion, count-down, fall-off, clock, end of level)
// and the two ends: the loss and the win.
#include "game/play/level_scene.h"

#include <algorithm>

#include "game/overlays/overlays.h"
#include "game/kit/sound.h"
#include "game/kit/saved_game.h"
#include "game/content_size.h"

namespace game {
namespace {

constexpr engine::Vec2 kCountdownSize{58, 94};

const char* countdownImageFile(int digit) {
    switch (digit) {
        case 3: return "count3.png";
        case 2: return "count2.png";
        default: return "count1.png";
    }
}

}  // namespace

void LevelScene::completionCheck() {
    completeFlag_ = rules::completionPass(pieces_, targetLineY(), row_.completionLandedOnly, completeFlag_);
}

void LevelScene::countdownCheck() {
    const rules::CountdownTick tick = rules::countdownTick(countdown_, completeFlag_);
    using Kind = rules::CountdownTick::Kind;
    if (tick.kind == Kind::counting || tick.kind == Kind::won) {
        if (clockTimer_ != engine::kNoTimer) timers().pause(clockTimer_);
        if (tick.startTickSound) {
            // A level left from its pause overlay leaves its tick paused on the channel.
            if (engine().audio().isPaused(anim::kTickChannel)) engine().audio().stop(anim::kTickChannel);
            backgroundChannel_ = anim::playSound(ctx_, ctx_.session.sounds.timerSound, -1, anim::kTickChannel);
        }
        if (tick.showDigit) {
            if (countdownImage_) countdownImage_->removeSelf();
            countdownImage_ = engine().newImage(hudGroup(), countdownImageFile(*tick.showDigit), kCountdownSize.x,
                                                kCountdownSize.y, game::kContentWidth * 0.5f,
                                                game::kContentHeight * 0.5f);
        }
        // Nothing can be dragged during a count-down. A piece held when it begins lets go
        // of the focus too, or every later touch (the pause button's included) would go to
        // a piece that no longer listens, and the next one after a call-off would drag it.
        for (const PiecePtr& piece : pieces_) {
            if (engine().input().focus() == piece->view.get()) releaseFocus();
            piece->isFocus = false;
            piece->view->onTouch = nullptr;
            piece->view->alpha = rules::kCountdownAlpha;
        }
        forEachRule([this](SpecialRule& rule) { rule.onCountdownComplete(*this); });
        cancelTimer(autoDropTimer_);
        if (tick.kind == Kind::won) {
            engine().audio().stop(anim::kTickChannel);
            if (countdownImage_) countdownImage_->removeSelf();
            countdownImage_.reset();
            completeFlag_ = 0;
            onStackHeld();
        }
        return;
    }
    if (tick.kind == Kind::calledOff) {
        engine().audio().stop(anim::kTickChannel);
        if (tick.restorePlay) {
            if (clockTimer_ != engine::kNoTimer) timers().resume(clockTimer_);
            setPiecesAlpha(1);
            // The waiting piece goes back to the player, without a new drop timer: it waits
            // until it is touched. Pieces already dropped are not picked up again.
            for (const PiecePtr& piece : pieces_) {
                if (piece->collisionFlag != 1 && piece->body == engine::kNoBody) attachPieceTouch(piece);
            }
            forEachRule([this](SpecialRule& rule) { rule.onCountdownCalledOff(*this); });
        }
        if (countdownImage_) countdownImage_->removeSelf();
        countdownImage_.reset();
    }
}

void LevelScene::fallOffCheck() {
    const float base = baseY();
    // Most passes find nothing: then the list is not even copied.
    if (std::any_of(pieces_.begin(), pieces_.end(),
                    [base](const PiecePtr& piece) { return rules::hasFallenOff(piece->view->y, base); })) {
        removeFallenPieces(base);
    }
    forEachRule([this](SpecialRule& rule) { rule.onFallOffPass(*this); });
}

void LevelScene::removeFallenPieces(float base) {
    // A copy: removing a piece takes it out of the list.
    const PieceList snapshot = pieces_;
    for (const PiecePtr& piece : snapshot) {
        if (!rules::hasFallenOff(piece->view->y, base)) continue;
        if (rules::isLanded(*piece)) {
            piece->collisionFlag = 0;
            height_.fallFlag = true;
        }
        // Two pieces falling off in one pass with one piece left cost that one: the
        // counter stops at 0, where the level is lost.
        if (supply_ > 0) supply_ -= 1;
        updateSupplyText();
        if (supply_ <= 0) lossFlag_ = true;
        removePiece(piece);
    }
}

void LevelScene::clockCheck() {
    clock_ = rules::clockStep(clock_);
    if (rules::clockRunOut(clock_)) lossFlag_ = true;
    updateClockText();
}

void LevelScene::endOfLevelCheck() {
    if (lossFlag_) lose();
}

void LevelScene::clearField() {
    removeAllPieces();  // their touch handlers go with them
    if (preview_) preview_->removeSelf();
    preview_.reset();
    removeFieldObject(base_);
    if (pauseButton_) pauseButton_->isActive = false;
}

// The scene's own periodic timers; the rules cancel theirs in their end-of-level hook.
void LevelScene::cancelPeriodicTimers() {
    for (engine::TimerId* timer :
         {&clockTimer_, &fallOffTimer_, &heightTimer_, &countdownTimer_, &completionTimer_, &stopTimeTimer_}) {
        cancelTimer(*timer);
    }
}

// The last pass of the height counter runs over the pieces as they stood when the level
// ended, so that a landing in the level's last 100 ms still counts.
void LevelScene::finalHeightPass(const PieceList& lastPieces) { rules::heightCounterPass(height_, lastPieces); }

void LevelScene::lose() {
    lossFlag_ = false;
    releaseFocus();
    cancelTimer(autoDropTimer_);
    cancelPeriodicTimers();
    completeFlag_ = 0;
    countdown_.countStartedFlag = 0;
    engine().audio().stop(anim::kTickChannel);
    if (countdownImage_) countdownImage_->removeSelf();
    countdownImage_.reset();
    lost_ = true;
    forEachRule([this](SpecialRule& rule) { rule.onEndOfLevel(*this, LevelEnd::lost); });
    const PieceList lastPieces = pieces_;
    clearField();
    finalHeightPass(lastPieces);
    showLossScreen();
}

void LevelScene::showLossScreen() {
    engine::GroupPtr screen = anim::onGameOver(ctx_, *this, height_.heightCount);
    if (screen) view().insert(screen);
}

void LevelScene::win() {
    releaseFocus();
    cancelPeriodicTimers();
    won_ = true;
    forEachRule([this](SpecialRule& rule) { rule.onEndOfLevel(*this, LevelEnd::won); });
    ctx_.session.savedObjects = supply_;
    const PieceList lastPieces = pieces_;
    clearField();
    // The time handed over is one clock step less than the clock showed.
    clockCheck();
    finalHeightPass(lastPieces);
    anim::scoreCount(ctx_, *this, height_.heightCount, clock_.minutes, clock_.seconds);
    recordLevelProgress(ctx_);
}

}  // namespace game
