#pragma once
// The keyboard's and the gamepad's way to the buttons: a focus that moves among what a
// finger could press on the screen, in reading order (rows top to bottom, each left to
// right), shown by a ring of four corner marks around the focused thing. Pressing the
// focus taps its centre through the ordinary touch path, so the same handlers, sounds
// and rules answer as for a finger.
//
// What can take the focus is what a finger could reach: the active buttons, and the other
// things that answer a touch or a tap (an alert's buttons, a level's tiles, the waiting
// piece), except those under a backdrop that takes every touch (an alert's dim, the
// rating prompt's shade, a popup's layer): so an open alert or prompt holds the focus.
// A button that is hidden, removed, inactive or faded out is skipped; during a scene's
// fade nothing is.
//
// The ring shows from the first key and hides as soon as the pointer touches; the next
// key brings it back where it was. When the focused thing goes (a new screen) or an alert
// covers it, the focus goes with its ring, and the next key starts at the first thing.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/display.h"

namespace engine {

class Alerts;
class Engine;

enum class FocusMove { next, previous, left, right, up, down };

// Reading order of boxes (content units, centres): rows top to bottom, each left to right.
// Two boxes share a row when their centres are closer in y than half the lower one's
// height. Returns the indices of `boxes` in that order.
std::vector<std::size_t> readingOrder(const std::vector<DisplayObject::ContentBox>& boxes);

// Where a move from `from` (an index in reading order, of `boxes` laid out in that order)
// goes: next and previous wrap round; left and right stay in the row; up and down go to
// the nearest box in x of the row above or below. Stays at `from` when there is nowhere
// to go.
std::size_t focusStep(const std::vector<DisplayObject::ContentBox>& ordered, std::size_t from, FocusMove move);

// The ring's outer box round `thing` (content units, its centre and size): a few units
// clear of it, and kept inside the content area, so that a thing along an edge of the
// window (the banner at the bottom, a back button in a corner) shows all four corners.
DisplayObject::ContentBox ringBox(const DisplayObject::ContentBox& thing, Size content);

class FocusNavigator {
public:
    // `alerts`: while one is open, a scene's fade holds no key back.
    FocusNavigator(Engine& engine, const Alerts& alerts);

    // What can take the focus now, in reading order.
    std::vector<DisplayObject*> targets() const;

    // Moves the focus (the first key after the pointer only shows the ring again, where
    // the focus was if it can still take it). False when nothing can take the focus.
    bool move(FocusMove move);
    // Taps the focused thing's centre: down now, up at the next step; false when nothing
    // is focused, the ring is hidden, or a touch is being held.
    bool pressFocused();
    // Puts the focus on `object` (a target) and shows the ring; false when it cannot take it.
    bool focusOn(DisplayObject* object);

    // When `from` has the focus, `to` takes it over (the next piece offered after a drop).
    void handOver(const DisplayObject* from, DisplayObject* to);

    DisplayObject* focused() const;  // null when nothing is focused or it went away
    bool ringShown() const { return shown_; }
    void pointerUsed();  // hides the ring
    const DisplayObject* ring() const { return ring_.get(); }  // null until first shown

    // Once a step: a focus that can no longer take it is dropped, and the ring follows
    // the focused thing's place, size and pressed look.
    void update();
    // At the start of a step, after the queued input: the lift of a press made in an
    // earlier step.
    void deliverPendingRelease();

private:
    Engine& engine_;
    const Alerts& alerts_;
    std::weak_ptr<DisplayObject> focused_;
    bool shown_ = false;
    GroupPtr ring_;
    std::vector<std::shared_ptr<class Image>> corners_;
    std::optional<Vec2> pendingRelease_;
    std::uint64_t pressStep_ = 0;

    bool reachable(const DisplayObject* object) const;
    void buildRing();
    void placeRing();
};

}  // namespace engine
