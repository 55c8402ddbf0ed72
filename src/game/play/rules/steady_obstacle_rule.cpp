/*
 * Puts a static bar into the field, turns it on a repeating timer and decides at each contact
 * whether a piece lands. The timer id carries the turning state: kNoTimer when stopped, as in a
 * pause, or a live id that a count-down may have paused. onStartOfPlay() must come first, since it
 * sets play_ and obstacle_, without which removal and dump do nothing. A contact that begins
 * passes the hooks, the top record and the band test before it reaches land().
 */
#include "game/play/rules/steady_obstacle_rule.h"

#include "game/play/rules/field_object.h"
#include "game/play/rules/rule_decisions.h"
#include "game/play/rules/timer_set.h"
#include "game/content_size.h"

namespace game {
namespace {

constexpr float kBarX = game::kContentWidth * 0.5f;

}  // namespace

SteadyObstacleRule::SteadyObstacleRule(const LevelRow& desc) {
    width_ = desc.bar.width;
    outline_ = desc.bar.outline;
}

void SteadyObstacleRule::onStartOfPlay(LevelPlay& play) {
    play_ = &play;
    rules::FieldObjectSpec desc;
    desc.file = "base-box.png";
    desc.size = {width_, kBarHeight};
    desc.position = {kBarX, play.bottomLineY() - kAboveBottomLine};
    desc.myName = "mySteadyObject";
    desc.bodyType = engine::BodyType::staticBody;
    desc.outline = outline_;
    desc.density = 1;
    desc.friction = 0;
    obstacle_ = rules::placeFieldObject(play, desc);
    startTurning(play);
}

void SteadyObstacleRule::startTurning(LevelPlay& play) {
    // Cancelling first keeps a single timer: with two, the bar would turn 30 degrees a period and
    // the older id would be lost to stopTurning().
    stopTurning(play);
    steadyObjectRotationTimer_ = play.playScope().timer(
        kTurnPeriodMs,
        [this](engine::TimerEvent&) {
            if (obstacle_) obstacle_->view->rotation = rules::nextObstacleAngle(obstacle_->view->rotation);
        },
        0);
}

void SteadyObstacleRule::stopTurning(LevelPlay& play) {
    rules::cancelTimer(play.ctx().engine.timers(), steadyObjectRotationTimer_);
}

void SteadyObstacleRule::onCountdownComplete(LevelPlay& play) {
    // Paused, not cancelled, so that the id stays valid for onCountdownCalledOff() to resume; the
    // bar then goes on from upright, to 105 degrees at the next step.
    if (steadyObjectRotationTimer_ != engine::kNoTimer) play.ctx().engine.timers().pause(steadyObjectRotationTimer_);
    if (obstacle_) obstacle_->view->rotation = rules::kObstacleUprightDegrees;
}

void SteadyObstacleRule::onCountdownCalledOff(LevelPlay& play) {
    if (steadyObjectRotationTimer_ != engine::kNoTimer) play.ctx().engine.timers().resume(steadyObjectRotationTimer_);
}

void SteadyObstacleRule::onResume(LevelPlay& play) {
    // Starts a fresh timer even if a count-down had paused the old one; the next
    // onCountdownComplete() holds the bar upright again.
    if (obstacle_) startTurning(play);
}

void SteadyObstacleRule::removeObstacle() {
    if (!play_) return;
    stopTurning(*play_);
    if (obstacle_) play_->removeFieldObject(obstacle_);
    // With obstacle_ empty, a later onResume() starts no timer and a second call here removes
    // nothing more.
    obstacle_.reset();
}

std::optional<SpecialObject> SteadyObstacleRule::specialObject() {
    if (!obstacle_) return std::nullopt;
    // The callback holds `this`, so it must not be called after the rule is gone.
    return SpecialObject{obstacle_->view, [this] { removeObstacle(); }};
}

bool SteadyObstacleRule::describe(engine::JsonWriter& special) const {
    if (!obstacle_ || !play_) return false;
    rules::describeFieldObject(special, *play_, *obstacle_);
    special.field("turning", steadyObjectRotationTimer_ != engine::kNoTimer &&
                                 !play_->ctx().engine.timers().isPaused(steadyObjectRotationTimer_));
    special.field("bandHalfWidth", rules::kObstacleBandFraction * width_);
    return true;
}

// The collision handler of pieces in the obstacle levels, in place of the shared one.
bool SteadyObstacleRule::handleContact(LevelPlay& play, PieceContact& contact) {
    if (play.desc().collision != CollisionForm::obstacleBand) return false;
    Piece& p = *contact.piece;
    if (!contact.began()) {
        p.countingHeightFlag = 0;
        return true;
    }
    // The blue-pair test comes first, at every contact that begins, landing or not.
    play.runCollisionHooks(contact);
    // A hook can take the piece off the screen, and everything below reads its view.
    if (!p.view || p.view->isRemoved()) return true;

    // A landed piece records its top again at every new contact, the bar's included.
    if (p.collisionFlag == 1) {
        p.countingHeightFlag = 1;
        p.storeY = rules::topOf(p.view->y, p.view->height);
    }
    // For a width of 100 the strip runs 40 to each side of kBarX. A landed piece inside it has
    // already had its top recorded above; one not yet landed stays so.
    if (rules::inMiddleBand(p.view->x, kBarX, width_)) return true;
    if (contact.isLanding()) land(play, contact);
    return true;
}

void SteadyObstacleRule::land(LevelPlay& play, PieceContact& contact) {
    Piece& p = *contact.piece;
    // From here on this piece counts as a landed body for others that touch it.
    p.collisionFlag = 1;
    // These levels sound every landing contact, not only a piece's first.
    play.playSound(play.ctx().session.sounds.collisionSound, 0);
    play.raiseLandingFlag();
    p.countingHeightFlag = 1;
    p.storeY = rules::topOf(p.view->y, p.view->height);

    // The piece falls through everything; it keeps its handler and its counting flag.
    if (rules::obstacleSensorRuleFires(rules::sensorProbeOf(p, *contact.other, play.bottomLineY()))) {
        play.makeSensor(contact.piece);
    }
}

// Turning (due to turn again), or standing still (upright through a count-down, or paused).
std::optional<SpecialTiming> SteadyObstacleRule::timing() const {
    if (!obstacle_ || !play_) return std::nullopt;
    const engine::Timers& timers = play_->ctx().engine.timers();
    if (steadyObjectRotationTimer_ == engine::kNoTimer || timers.isPaused(steadyObjectRotationTimer_)) {
        return SpecialTiming{"still", std::nullopt};
    }
    return SpecialTiming{"turning", timers.remainingMs(steadyObjectRotationTimer_)};
}

}  // namespace game
