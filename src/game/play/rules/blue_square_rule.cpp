/*
 * Marks two blue squares at the contact where they meet, then lets a repeating check take the
 * marked ones out of play. The mark is the piece's own colorFlag, so it survives a pause, which
 * stops both timers; a resume starts a full new period. A second timer samples the horizontal
 * velocities by which onCollision judges the pair.
 */
#include "game/play/rules/blue_square_rule.h"

#include <algorithm>

#include "game/play/rules/rule_decisions.h"
#include "game/play/rules/timer_set.h"

namespace game {

// Called at every landing contact (and in the obstacle levels at every contact that begins).
void BlueSquareRule::onCollision(LevelPlay& play, PieceContact& contact) {
    if (!contact.began() || !contact.other) return;
    Piece& p = *contact.piece;
    Piece& o = *contact.other;
    if (!rules::isBlueSquare(p) || !rules::isBlueSquare(o)) return;
    if (p.body == engine::kNoBody || o.body == engine::kNoBody) return;

    if (!rules::bluePairMotionPasses(horizontalVelocityAsTheyMet(play, p), horizontalVelocityAsTheyMet(play, o))) {
        return;
    }

    p.colorFlag = 1;
    o.colorFlag = 1;
    // Where this form applies, a marked pair stops holding the stack complete until one of
    // them lands again.
    if (form_ == BlueSquareForm::markingClearsCountingFlag) {
        p.countingHeightFlag = 0;
        o.countingHeightFlag = 0;
    }
}

float BlueSquareRule::horizontalVelocityAsTheyMet(LevelPlay& play, const Piece& square) const {
    auto it = std::find_if(velocityAtStepStart_.begin(), velocityAtStepStart_.end(),
                           [&](const auto& sampled) { return sampled.first == &square; });
    // A square missing from the samples, such as one given its body after the last sampling, is
    // judged by its current velocity.
    return it != velocityAtStepStart_.end() ? it->second : play.ctx().engine.physics().linearVelocity(square.body).x;
}

void BlueSquareRule::sampleVelocities(LevelPlay& play) {
    velocityAtStepStart_.clear();
    auto& physics = play.ctx().engine.physics();
    for (const PiecePtr& piece : play.pieces()) {
        if (rules::isBlueSquare(*piece) && piece->body != engine::kNoBody) {
            velocityAtStepStart_.emplace_back(piece.get(), physics.linearVelocity(piece->body).x);
        }
    }
}

void BlueSquareRule::startCheck(LevelPlay& play) {
    // Cancels a check already running, so a repeated start cannot leave two sets of timers.
    stopCheck(play);
    checkingColorTimer_ = play.playScope().timer(
        kCheckPeriodMs, [this, &play](engine::TimerEvent&) { removeMarkedSquares(play); }, 0);
    sampleVelocities(play);
    // Twice a step, so that every step samples at least once however the due times round.
    velocitySampler_ = play.playScope().timer(
        engine::kStepMs * 0.5, [this, &play](engine::TimerEvent&) { sampleVelocities(play); }, 0);
}

void BlueSquareRule::stopCheck(LevelPlay& play) {
    auto& timers = play.ctx().engine.timers();
    rules::cancelTimer(timers, checkingColorTimer_);
    rules::cancelTimer(timers, velocitySampler_);
    // The list holds bare addresses, so an old entry must not be matched to a later piece at the
    // same address.
    velocityAtStepStart_.clear();
}

void BlueSquareRule::removeMarkedSquares(LevelPlay& play) {
    // Iterates over a copy because removePiece may change the play's own list; the shared pointers
    // also keep each piece alive through the loop.
    const PieceList snapshot = play.pieces();
    for (const PiecePtr& piece : snapshot) {
        // An unset colorFlag compares unequal to 1, so unmarked pieces are skipped.
        if (piece->colorFlag != 1) continue;
        play.playSound(play.ctx().session.sounds.shapeRemoveSound, 0);
        piece->countingHeightFlag = 0;
        play.removePiece(piece);
        play.setCompleteFlag(0);
    }
}

}  // namespace game
