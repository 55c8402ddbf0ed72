#include "game/play/rules/moving_object_rule.h"

#include "engine/base/json_or_null.h"

#include "game/play/rules/field_object.h"
#include "game/play/rules/rule_decisions.h"
#include "game/play/rules/timer_set.h"
#include "game/content_size.h"

namespace game {
namespace {

constexpr engine::Vec2 kBlockSize{57, 39};
const std::vector<engine::Vec2> kBlockOutline = {{-28, -17}, {28.5f, -17.5f}, {27.5f, 18.5f}, {-27.5f, 18.5f}};
constexpr float kCentreX = game::kContentWidth * 0.5f;

}  // namespace

void MovingObjectRule::onStartOfPlay(LevelPlay& play) {
    play_ = &play;
    rules::FieldObjectSpec desc;
    desc.file = "2.png";  // the look of shape "2"; the block is no piece
    desc.size = kBlockSize;
    desc.position = {kCentreX, play.bottomLineY() - kAboveBottomLine};
    desc.myName = "myMovingObject";
    desc.bodyType = engine::BodyType::staticBody;
    desc.outline = kBlockOutline;
    desc.density = 1;
    desc.friction = 0.5f;
    object_ = rules::placeFieldObject(play, desc);

    startLeg(play, leftward);
    // Every phase of a touch on the block counts as a tap.
    object_->view->onTouch = [this, &play](const engine::TouchEvent&) {
        onTap(play);
        return true;
    };
    dropWatcher_ = play.playScope().timer(kDropWatcherMs, [this, &play](engine::TimerEvent&) { watchDrop(play); }, 0);
}

// Each leg takes the same time whatever the distance left, so the first one from the centre,
// and one restarted after a pause, run slower than the full sweeps.
void MovingObjectRule::startLeg(LevelPlay& play, Leg leg) {
    if (!object_) return;
    engine::TweenSpec tween;
    tween.x = kCentreX + (leg == leftward ? -kSweepHalfWidth : kSweepHalfWidth);
    tween.timeMs = kLegMs;
    tween.onComplete = [this, &play, leg] {
        legs_[leg] = engine::kNoTransition;
        startLeg(play, leg == leftward ? rightward : leftward);
    };
    lastLeg_ = leg;
    legs_[leg] = play.playScope().transition(object_->view, std::move(tween));
}

void MovingObjectRule::cancelLegs(LevelPlay& play) {
    for (engine::TransitionId& leg : legs_) {
        if (leg != engine::kNoTransition) play.ctx().engine.transitions().cancel(leg);
        leg = engine::kNoTransition;
    }
}

bool MovingObjectRule::sweeping() const {
    return legs_[leftward] != engine::kNoTransition || legs_[rightward] != engine::kNoTransition;
}

void MovingObjectRule::onTap(LevelPlay& play) {
    if (!object_ || !rules::stackReachesBottomLine(play.pieces(), play.bottomLineY())) return;
    cancelLegs(play);
    if (object_->body != engine::kNoBody) play.ctx().engine.physics().setType(object_->body, engine::BodyType::dynamicBody);
    object_->collisionFlag = 1;  // from now on pieces land on it as on a landed piece
    movingObjectFlag_ = 0;
}

// After a drop the block stops answering touches within a second.
void MovingObjectRule::watchDrop(LevelPlay& play) {
    if (movingObjectFlag_ != 0) return;
    movingObjectFlag_ = 1;
    if (object_) play.detachTouchHandler(object_);
    rules::cancelTimer(play.ctx().engine.timers(), dropWatcher_);
}

void MovingObjectRule::onFallOffPass(LevelPlay& play) {
    if (!object_ || !rules::hasFallenOff(object_->view->y, play.baseY())) return;
    // Silently: it costs neither supply nor height.
    cancelLegs(play);
    play.removeFieldObject(object_);
    object_.reset();
}

void MovingObjectRule::setAlpha(float alpha) {
    if (object_) object_->view->alpha = alpha;
}

void MovingObjectRule::onPause(LevelPlay& play) {
    cancelLegs(play);
    // Shown at full opacity while paused, like the pieces; a count-down that goes on after the
    // resume dims it again.
    setAlpha(1);
}

// The sweep goes on from where the block stands, in the direction it was going.
void MovingObjectRule::onResume(LevelPlay& play) {
    if (object_ && dropWatcher_ != engine::kNoTimer && movingObjectFlag_ != 0) startLeg(play, lastLeg_);
}

void MovingObjectRule::onEndOfLevel(LevelPlay&, LevelEnd) { removeObject(); }

// At the end of the level, or when the player leaves from the pause overlay.
void MovingObjectRule::removeObject() {
    if (!play_) return;
    rules::cancelTimer(play_->ctx().engine.timers(), dropWatcher_);
    cancelLegs(*play_);
    if (object_) play_->removeFieldObject(object_);
    object_.reset();
}

std::optional<SpecialObject> MovingObjectRule::specialObject() {
    if (!object_) return std::nullopt;
    return SpecialObject{object_->view, [this] { removeObject(); }};
}

bool MovingObjectRule::describe(engine::JsonWriter& special) const {
    if (!object_ || !play_) return false;
    rules::describeFieldObject(special, *play_, *object_);
    special.field("sweeping", sweeping());
    special.field("movingObjectFlag", movingObjectFlag_);
    return true;
}

// Sweeping until a tap stops it; then it has fallen onto the stack.
std::optional<SpecialTiming> MovingObjectRule::timing() const {
    if (!object_ || !play_) return std::nullopt;
    return SpecialTiming{sweeping() ? "sweeping" : "stopped", std::nullopt};
}

}  // namespace game
