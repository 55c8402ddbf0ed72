#include "game/play/rules/bomb_rule.h"

#include "game/play/rules/field_object.h"
#include "game/play/rules/rule_decisions.h"
#include "game/content_size.h"
#include "engine/scene/input.h"

namespace game {

void BombRule::onStartOfPlay(LevelPlay& play) {
    play_ = &play;
    initFireObjectTimer_ = timers_.start(play.playScope(), kSpawnDelayMs, [this, &play](engine::TimerEvent&) {
        initFireObjectTimer_ = engine::kNoTimer;
        spawn(play);
    });
}

void BombRule::spawn(LevelPlay& play) {
    // The waiting piece holds still while the bomb is in play.
    play.pauseAutoDrop();
    waitingAtSpawn_ = play.waitingPiece();

    rules::FieldObjectSpec desc;
    desc.file = "fireObject.png";
    desc.size = kBombSize;
    desc.position = {game::kContentWidth * 0.5f, kStartY};
    desc.myName = "fireObject";
    desc.bodyType = engine::BodyType::dynamicBody;
    desc.outline = rules::rectangleOutline(kBombSize);
    desc.density = 1;
    desc.friction = 0.5f;
    fireObject_ = rules::placeFieldObject(play, desc);
    fireObject_->collisionFlag.reset();  // unset, so its first landing plays no collision sound

    attachDrag(play);
    timers_.start(play.playScope(), form_.handlerDelayMs, [this, &play](engine::TimerEvent&) {
        attachCollisionHandler(play);
    });
}

// The drag of a waiting piece, without its drop timer; let go of, the bomb is thrown.
void BombRule::attachDrag(LevelPlay& play) {
    play.attachCarriedDragHandler(fireObject_, [this, &play](const PiecePtr& bomb) { onThrown(play, bomb); });
}

void BombRule::attachCollisionHandler(LevelPlay& play) {
    if (fireObject_ && !play.hasCollisionHandler(fireObject_)) play.attachCollisionHandler(fireObject_);
}

// Let go of after a drag: it falls from there with the collision handler, and no next
// piece comes in.
void BombRule::onThrown(LevelPlay& play, const PiecePtr& bomb) {
    if (bomb != fireObject_) return;
    attachCollisionHandler(play);
    play.detachTouchHandler(bomb);
}

// At a landing contact, with the bomb on either side: the bomb has landed, or a piece has
// landed on it. Each lights a fuse of its own; the first to burn down explodes the bomb.
void BombRule::onCollision(LevelPlay& play, PieceContact& contact) {
    if (!fireObject_ || !contact.began()) return;
    if (contact.piece == fireObject_ || contact.other == fireObject_) lightFuse(play);
}

void BombRule::lightFuse(LevelPlay& play) {
    fireFlag_ = 1;
    checkingFireObjectTimer_ =
        timers_.start(play.playScope(), kFuseMs, [this, &play](engine::TimerEvent&) { checkingFireObject(play); });
}

void BombRule::checkingFireObject(LevelPlay& play) {
    if (fireFlag_ != 1 || !fireObject_) return;
    const engine::Vec2 bombAt{fireObject_->view->x, fireObject_->view->y};
    showFlash(play, {bombAt.x, bombAt.y + form_.explosionOffsetY});
    play.playSound(play.ctx().session.sounds.explosionSound, 0);

    // The blast pushes nothing: what rested on the cleared pieces falls by itself.
    const PiecePtr waiting = play.waitingPiece();
    const PieceList snapshot = play.pieces();
    for (const PiecePtr& piece : snapshot) {
        rules::BlastProbe probe;
        probe.pieceY = piece->view->y;
        probe.dropped = piece->notMadePhysicsFlag != 1;
        probe.waiting = piece == waiting;
        probe.targetLineY = play.targetLineY();
        probe.bombY = bombAt.y;
        if (rules::inBlastZone(probe)) play.removePiece(piece);
    }

    removeBomb(play);
    play.setCompleteFlag(0);
    play.resumeAutoDrop();
    timers_.cancel(engineTimers(play), checkingFireObjectTimer_);
    fireFlag_ = 0;
}

void BombRule::showFlash(LevelPlay& play, engine::Vec2 at) {
    removeFlash();
    flash_ = play.ctx().engine.newImage(play.playGroup(), "explosion.png", kFlashSize.x, kFlashSize.y, at.x, at.y);
    timers_.start(play.playScope(), kFlashMs, [this](engine::TimerEvent&) { removeFlash(); });
}

void BombRule::removeFlash() {
    if (flash_) flash_->removeSelf();
    flash_.reset();
}

void BombRule::removeBomb(LevelPlay& play) {
    if (!fireObject_) return;
    // A bomb that goes up in the player's hand lets go of the touch.
    auto& input = play.ctx().engine.input();
    if (input.focus() == fireObject_->view.get()) input.setFocus(nullptr);
    play.removeFieldObject(fireObject_);
    fireObject_.reset();
    waitingAtSpawn_.reset();
}

// Thrown off the field: gone without a blast, and the waiting piece's timer runs on.
void BombRule::onFallOffPass(LevelPlay& play) {
    if (!fireObject_ || !rules::hasFallenOff(fireObject_->view->y, play.baseY())) return;
    removeBomb(play);
    play.resumeAutoDrop();
}

// Everything of the bomb stops while the game is paused: the pending spawn, the fuses and
// the flash. A thrown bomb can be picked up again after the resume.
void BombRule::onPause(LevelPlay& play) {
    timers_.pauseAll(engineTimers(play));
    if (!fireObject_) return;
    // The scene lets go of the touch; a bomb held then is dropped where it is.
    fireObject_->isFocus = false;
    play.detachTouchHandler(fireObject_);
}

void BombRule::onResume(LevelPlay& play) {
    timers_.resumeAll(engineTimers(play));
    if (!fireObject_) return;
    attachDrag(play);
    // The resume restarts the waiting piece's timer with the others; while the bomb is in
    // play and that piece has not been touched since, it keeps holding still.
    if (waitingAtSpawn_ && waitingAtSpawn_ == play.waitingPiece() && !waitingAtSpawn_->myName) play.pauseAutoDrop();
}

// No pending spawn, no fuse and no flash outlives the play.
void BombRule::stopTimers(LevelPlay& play) {
    timers_.cancelAll(engineTimers(play));
    initFireObjectTimer_ = engine::kNoTimer;
    checkingFireObjectTimer_ = engine::kNoTimer;
    fireFlag_ = 0;
    removeFlash();
}

void BombRule::onEndOfLevel(LevelPlay& play, LevelEnd end) {
    stopTimers(play);
    if (!fireObject_) return;
    if (end == LevelEnd::won && form_.removedAtWin) {
        removeBomb(play);
        return;
    }
    // Left in the scene, it falls out of the field once the base has gone; it can no longer
    // be picked up behind the results.
    play.detachTouchHandler(fireObject_);
}

std::optional<SpecialObject> BombRule::specialObject() {
    if (!fireObject_ || !play_) return std::nullopt;
    return SpecialObject{fireObject_->view, [this] {
                             stopTimers(*play_);
                             removeBomb(*play_);
                         }};
}

bool BombRule::describe(engine::JsonWriter& special) const {
    if (!fireObject_ || !play_) return false;
    rules::describeFieldObject(special, *play_, *fireObject_);
    special.field("fireFlag", fireFlag_);
    special.field("isFocus", fireObject_->isFocus);
    return true;
}

// Coming (due to appear), in play, or lit (due to explode); nothing once it has gone.
std::optional<SpecialTiming> BombRule::timing() const {
    if (!play_) return std::nullopt;
    const engine::Timers& timers = play_->ctx().engine.timers();
    if (initFireObjectTimer_ != engine::kNoTimer) return SpecialTiming{"coming", timers.remainingMs(initFireObjectTimer_)};
    if (!fireObject_) return std::nullopt;
    if (fireFlag_ == 1 && timers.isPending(checkingFireObjectTimer_)) {
        return SpecialTiming{"lit", timers.remainingMs(checkingFireObjectTimer_)};
    }
    return SpecialTiming{"inPlay", std::nullopt};
}

}  // namespace game
