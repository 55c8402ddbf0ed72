// The field by keyboard and gamepad: the arrows drag the focused thing of the field (else
// the waiting piece) and Space or Enter lifts it, all as touch phases at the thing, so the
// drag's own handler, limits and timers answer exactly as for a finger. The first arrow is
// the touch-down (at the bottom middle of the thing, where it does not jump); each later
// one moves the finger a step. A pointer that comes meanwhile wins: the keys' hold ends as
// a lifted finger first, so that never two things are held.
#include <cmath>

#include "game/play/level_scene.h"
#include "engine/ui/ui.h"
#include "engine/ui/alerts.h"
#include "engine/ui/focus_navigator.h"

namespace game {

namespace {

constexpr float kKeyStep = 4;      // units a press (or a held key's repeat) moves the finger
constexpr float kKeyBigStep = 16;  // with Shift (the pad's right trigger comes as Shift)

std::optional<engine::Vec2> arrowOf(const engine::KeyPress& key) {
    if (key.is("Left")) return engine::Vec2{-1, 0};
    if (key.is("Right")) return engine::Vec2{1, 0};
    if (key.is("Up")) return engine::Vec2{0, -1};
    if (key.is("Down")) return engine::Vec2{0, 1};
    return std::nullopt;
}

bool isLift(const engine::KeyPress& key) { return key.is("Return") || key.is("Space") || key.is("Keypad Enter"); }

engine::TouchEvent touchAt(engine::TouchPhase phase, engine::Vec2 at, engine::DisplayObject* target) {
    return {phase, at.x, at.y, at.x, at.y, target};
}

}  // namespace

std::vector<engine::DisplayObject*> LevelScene::fieldTargets() {
    std::vector<engine::DisplayObject*> targets;
    if (!acceptsFieldKeys()) return targets;
    if (waiting_ && waiting_->view->onTouch) targets.push_back(waiting_->view.get());
    for (auto& rule : rules_) {
        std::optional<SpecialObject> special = rule->specialObject();
        if (special && special->object && special->object->onTouch) targets.push_back(special->object.get());
    }
    return targets;
}

bool LevelScene::acceptsFieldKeys() const {
    const LevelPhase now = phase();
    return (now == LevelPhase::playing || now == LevelPhase::counting) && !engine().scenes().isFading() &&
           !ctx_.ui.alerts().any();
}

bool LevelScene::isFieldTarget(engine::DisplayObject* object) {
    if (!object) return false;
    for (engine::DisplayObject* target : fieldTargets()) {
        if (target == object) return true;
    }
    return false;
}

bool LevelScene::onKey(const engine::KeyPress& key) {
    if (!acceptsFieldKeys()) return false;
    if (key.is("Escape") || key.is("Backspace") || key.is("P")) {
        // The keys let go of their hold without a touch phase, so the pause button's tap
        // that follows finds no touch held and pauses as it would: nothing is dropped.
        if (keyHeld()) engine().input().setFocus(nullptr);
        keyHold_ = {};
        return false;
    }
    engine::FocusNavigator& focus = ctx_.ui.focus();
    engine::DisplayObject* focused = focus.focused();
    const bool fieldFocused = focus.ringShown() && isFieldTarget(focused);
    if (auto arrow = arrowOf(key)) {
        if (engine().pointerDown()) return true;  // the pointer holds the field: the keys wait
        // The focused thing when a drag moves it; else (the sweeping block, a button) the piece.
        engine::DisplayObject* target =
            fieldFocused && isKeyDraggable(focused) ? focused : (waiting_ ? waiting_->view.get() : nullptr);
        if (!target || !target->onTouch) return true;
        const float step = key.shift ? kKeyBigStep : kKeyStep;
        keyDrag(*target, {arrow->x * step, arrow->y * step});
        return true;
    }
    if (isLift(key)) {
        if (keyHeld()) {
            endKeyHold();
            // With the ring on a button the press goes on to it: the player went there on purpose.
            return !focus.ringShown() || !focused || fieldFocused;
        }
        if (fieldFocused) {  // a tap: the sweeping block drops; a piece is let go where it waits
            keyTap(*focused);
            return true;
        }
    }
    return false;
}

bool LevelScene::isKeyDraggable(const engine::DisplayObject* object) const {
    if (!object) return false;
    if (waiting_ && waiting_->view.get() == object) return true;
    for (const auto& weak : keyDraggable_) {
        if (weak.lock().get() == object) return true;
    }
    return false;
}

engine::DisplayObject* LevelScene::keyHeld() const {
    engine::DisplayObject* held = keyHold_.object.lock().get();
    // Dropped by its timer, let go by the pause or by its own rule: the keys hold nothing.
    return held && !held->isRemoved() && engine().input().focus() == held ? held : nullptr;
}

void LevelScene::keyDrag(engine::DisplayObject& target, engine::Vec2 step) {
    engine::Input& input = engine().input();
    if (keyHeld() != &target) {
        endKeyHold();
        // The touch-down at the bottom middle: a piece held there stays where it is.
        const engine::DisplayObject::ContentBox box = target.contentBox();
        const engine::Vec2 at{box.x, box.y + box.height / 2};
        auto keepAlive = target.shared_from_this();
        if (auto call = target.onTouch) call(touchAt(engine::TouchPhase::began, at, &target));
        if (input.focus() != &target) return;  // let go of at once by its own rule
        keyHold_ = {target.weak_from_this(), at};
        ctx_.ui.focus().focusOn(&target);
        return;
    }
    keyHold_.finger.x += step.x;
    keyHold_.finger.y += step.y;
    input.dispatch(engine::TouchPhase::moved, keyHold_.finger.x, keyHold_.finger.y);
    if (keyHeld() != &target) return;
    // The finger stays where the held thing is: past a limit, the way back starts at once.
    const engine::DisplayObject::ContentBox box = target.contentBox();
    keyHold_.finger = {box.x, box.y + box.height / 2 + row_.dragLift};
}

void LevelScene::keyTap(engine::DisplayObject& target) {
    const engine::DisplayObject::ContentBox box = target.contentBox();
    auto keepAlive = target.shared_from_this();
    for (engine::TouchPhase phase : {engine::TouchPhase::began, engine::TouchPhase::ended}) {
        if (auto call = target.onTouch) call(touchAt(phase, {box.x, box.y}, &target));
    }
}

void LevelScene::endKeyHold() {
    if (keyHeld()) engine().input().dispatch(engine::TouchPhase::ended, keyHold_.finger.x, keyHold_.finger.y);
    keyHold_ = {};
}

void LevelScene::onPointer(engine::TouchPhase phase) {
    if (phase == engine::TouchPhase::began) endKeyHold();
}

}  // namespace game
