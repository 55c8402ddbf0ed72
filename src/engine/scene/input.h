#pragma once
// Touch input: began, moved, ended and cancelled, hit-tested front to back over the stage,
// and a focus that sends every touch to one object until it is released. A tap (touch
// down and up on the same spot) is delivered to `onTap` listeners after the ended phase.
#include <functional>
#include <memory>

#include "engine/scene/display.h"

namespace engine {

enum class TouchPhase { began, moved, ended, cancelled };
const char* toString(TouchPhase phase);

struct TouchEvent {
    TouchPhase phase = TouchPhase::began;
    float x = 0, y = 0;            // content units
    float xStart = 0, yStart = 0;  // where this touch began
    DisplayObject* target = nullptr;
};

struct TapEvent {
    float x = 0, y = 0;
    DisplayObject* target = nullptr;
};

class Input {
public:
    explicit Input(Group& stage) : stage_(stage) {}

    void setFocus(DisplayObject* object);  // nullptr releases the focus
    DisplayObject* focus() const;

    // Delivers one touch phase: to the focus if there is one, else front to back to the
    // visible objects under the point whose listener returns true.
    void dispatch(TouchPhase phase, float x, float y);

    // The object a touch beginning at `point` would reach first, without delivering it:
    // the focus while one is held, else the front visible object under the point with a
    // touch listener (a listener is taken to claim the touch, as nearly all do). nullptr
    // when none.
    DisplayObject* touchTargetAt(Vec2 point) const;

    // Ends the touch in progress, as a phone's dialog or a switch of application does: the
    // object holding the focus gets a cancelled phase where it stands, then loses the focus.
    void cancelTouchInProgress();

    // Hears, for each phase dispatch() delivers, the object that took it (the focus, or
    // the one whose listener claimed it), or nullptr when none did; empty: none hears.
    using TakerListener = std::function<void(TouchPhase, DisplayObject*)>;
    void setTakerListener(TakerListener listener) { takerListener_ = std::move(listener); }

private:
    TakerListener takerListener_;
    Group& stage_;
    std::weak_ptr<DisplayObject> focus_;
    float xStart_ = 0, yStart_ = 0;
    bool down_ = false;
};

}  // namespace engine
