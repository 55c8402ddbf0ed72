#include "engine/scene/input.h"

#include <cmath>

namespace engine {

const char* toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::began: return "began";
        case TouchPhase::moved: return "moved";
        case TouchPhase::ended: return "ended";
        case TouchPhase::cancelled: return "cancelled";
    }
    return "unknown";
}

namespace {

// How far a finger may wander between down and up for the touch to count as a tap.
constexpr float kTapSlop = 10.0f;

// Front to back: the last child is drawn last, so it is asked first. A group is asked
// after its children, so a listener on a group sees what none of its children took.
// `taker` (when given) holds the object that claimed the event, alive.
template <typename Event, typename Listener>
bool deliverFrontToBack(const DisplayObjectPtr& object, Vec2 point, Event& event, Listener listenerOf,
                        DisplayObjectPtr* taker = nullptr) {
    if (!object->isVisible || object->isRemoved()) return false;
    if (auto group = std::dynamic_pointer_cast<Group>(object)) {
        auto children = group->children();  // a listener may change the tree
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (deliverFrontToBack(*it, point, event, listenerOf, taker)) return true;
        }
    }
    auto& listener = listenerOf(*object);
    if (!listener || !object->containsPoint(point)) return false;
    auto keepAlive = object;
    auto call = listener;  // the listener may replace itself or drop the object
    event.target = object.get();
    if (!call(event)) return false;
    if (taker) *taker = keepAlive;
    return true;
}

// The same walk as the delivery, front to back, asking nothing.
DisplayObject* firstTouchTaker(const DisplayObjectPtr& object, Vec2 point) {
    if (!object->isVisible || object->isRemoved()) return nullptr;
    if (auto group = std::dynamic_pointer_cast<Group>(object)) {
        const auto& children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (DisplayObject* taker = firstTouchTaker(*it, point)) return taker;
        }
    }
    return object->onTouch && object->containsPoint(point) ? object.get() : nullptr;
}

}  // namespace

void Input::setFocus(DisplayObject* object) {
    if (!object) {
        focus_.reset();
        return;
    }
    focus_ = object->weak_from_this();
}

DisplayObject* Input::focus() const {
    auto f = focus_.lock();
    return f && !f->isRemoved() ? f.get() : nullptr;
}

DisplayObject* Input::touchTargetAt(Vec2 point) const {
    if (DisplayObject* held = focus()) return held;
    return firstTouchTaker(stage_.shared_from_this(), point);
}

void Input::cancelTouchInProgress() {
    DisplayObject* focused = focus();
    if (!focused) return;
    auto keepAlive = focused->shared_from_this();
    setFocus(nullptr);
    if (auto listener = focused->onTouch) {
        const Vec2 at = focused->contentPosition();
        TouchEvent event{TouchPhase::cancelled, at.x, at.y, at.x, at.y, focused};
        listener(event);
    }
}

void Input::dispatch(TouchPhase phase, float x, float y) {
    if (phase == TouchPhase::began) {
        xStart_ = x;
        yStart_ = y;
        down_ = true;
    }
    TouchEvent event{phase, x, y, xStart_, yStart_, nullptr};

    auto focused = focus_.lock();
    if (focused && focused->isRemoved()) {  // a removed object cannot keep the focus
        focus_.reset();
        focused.reset();
    }
    DisplayObjectPtr taker;
    if (focused) {
        event.target = focused.get();
        taker = focused;
        if (auto call = focused->onTouch) call(event);
    } else {
        auto stage = stage_.shared_from_this();
        deliverFrontToBack(stage, {x, y}, event, [](DisplayObject& o) -> auto& { return o.onTouch; }, &taker);
    }
    if (takerListener_) takerListener_(phase, taker.get());

    bool ends = phase == TouchPhase::ended || phase == TouchPhase::cancelled;
    if (phase == TouchPhase::ended && down_ && std::hypot(x - xStart_, y - yStart_) <= kTapSlop) {
        TapEvent tap{x, y, nullptr};
        auto stage = stage_.shared_from_this();
        deliverFrontToBack(stage, {x, y}, tap, [](DisplayObject& o) -> auto& { return o.onTap; });
    }
    if (ends) down_ = false;
}

}  // namespace engine
