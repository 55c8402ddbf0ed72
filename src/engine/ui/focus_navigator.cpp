#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/base/geometry.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/scene/input.h"
#include "engine/ui/alerts.h"
#include "engine/ui/button.h"

namespace engine {

namespace {

using Box = DisplayObject::ContentBox;

constexpr float kRingMargin = 3;        // units between the thing and the ring's corners
constexpr float kCornerSize = 12;       // each corner mark, in units
constexpr float kMinShownAlpha = 0.05f;  // fainter than this counts as faded out
const char* const kCornerImage = "focus-corner.png";

}  // namespace

Box ringBox(const Box& thing, Size content) {
    const float left = std::max(0.0f, thing.x - thing.width / 2 - kRingMargin);
    const float right = std::min(content.width, thing.x + thing.width / 2 + kRingMargin);
    const float top = std::max(0.0f, thing.y - thing.height / 2 - kRingMargin);
    const float bottom = std::min(content.height, thing.y + thing.height / 2 + kRingMargin);
    // A thing smaller than a corner mark still gets its corners side by side, never crossed.
    const float width = std::max(right - left, kCornerSize), height = std::max(bottom - top, kCornerSize);
    return Box{(left + right) / 2, (top + bottom) / 2, width, height, thing.alpha};
}

namespace {

bool sameRow(const Box& a, const Box& b) {
    return std::fabs(a.y - b.y) < 0.5f * std::max(1.0f, std::min(a.height, b.height));
}

// The rows of boxes laid out in reading order: the index of the first box of each row.
std::vector<std::size_t> rowStarts(const std::vector<Box>& ordered) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i == 0 || !sameRow(ordered[starts.back()], ordered[i])) starts.push_back(i);
    }
    return starts;
}

// A thing's drawn box: a group (a button) is the union of its shown children, so the
// ring follows the pressed image when that shows.
std::optional<Box> drawnBox(const DisplayObject& object) {
    auto* group = dynamic_cast<const Group*>(&object);
    if (!group) return object.contentBox();
    std::optional<Box> all;
    for (const auto& child : group->children()) {
        if (!child->isVisible) continue;
        std::optional<Box> b = drawnBox(*child);
        if (!b) continue;
        if (!all) {
            all = b;
            continue;
        }
        float left = std::min(all->x - all->width / 2, b->x - b->width / 2);
        float right = std::max(all->x + all->width / 2, b->x + b->width / 2);
        float top = std::min(all->y - all->height / 2, b->y - b->height / 2);
        float bottom = std::max(all->y + all->height / 2, b->y + b->height / 2);
        all = Box{(left + right) / 2, (top + bottom) / 2, right - left, bottom - top, std::max(all->alpha, b->alpha)};
    }
    return all;
}

bool onScreen(const Box& b, Size content) {
    return b.alpha >= kMinShownAlpha && b.x + b.width / 2 > 0 && b.x - b.width / 2 < content.width &&
           b.y + b.height / 2 > 0 && b.y - b.height / 2 < content.height;
}

bool canTakeFocus(const DisplayObject& object, Size content) {
    if (!object.isShown()) return false;
    if (auto* button = dynamic_cast<const Button*>(&object); button && !button->isActive) return false;
    std::optional<Box> box = drawnBox(object);
    return box && onScreen(*box, content);
}

bool hasListener(const DisplayObject& o) { return static_cast<bool>(o.onTouch) || static_cast<bool>(o.onTap); }

// A backdrop that takes every touch (an alert's dim, a prompt's shade, the popup's layer):
// nothing drawn under it can be reached.
bool claimsTheScreen(const DisplayObject& o, Size content) {
    if (!hasListener(o)) return false;
    for (Vec2 p : {Vec2{1, 1}, Vec2{content.width - 1, content.height - 1}, Vec2{content.width / 2, content.height / 2}}) {
        if (!o.containsPoint(p)) return false;
    }
    return true;
}

// In drawing order, what a finger could reach: the buttons, and the other things that
// answer a touch or a tap; a backdrop that claims the screen hides everything before it.
void collectReachable(const DisplayObjectPtr& object, Size content, std::vector<DisplayObject*>& out) {
    if (!object->isVisible || object->isRemoved()) return;
    if (auto* button = dynamic_cast<Button*>(object.get())) {
        out.push_back(button);
        return;
    }
    if (claimsTheScreen(*object, content)) {
        out.clear();
    } else if (hasListener(*object) && !dynamic_cast<Group*>(object.get())) {
        out.push_back(object.get());
    }
    if (auto* group = dynamic_cast<Group*>(object.get())) {
        for (const auto& child : group->children()) collectReachable(child, content, out);
    }
}

bool inside(const Box& small, const Box& big) {
    return small.x - small.width / 2 >= big.x - big.width / 2 - 0.5f &&
           small.x + small.width / 2 <= big.x + big.width / 2 + 0.5f &&
           small.y - small.height / 2 >= big.y - big.height / 2 - 0.5f &&
           small.y + small.height / 2 <= big.y + big.height / 2 + 0.5f;
}

// A thing lying wholly on another that can take the focus (a level's number on its tile,
// a padlock on a locked tile) is the same place for a finger: only the larger one counts.
void dropNested(std::vector<DisplayObject*>& found) {
    std::vector<Box> boxes;
    for (DisplayObject* o : found) boxes.push_back(*drawnBox(*o));
    std::vector<DisplayObject*> kept;
    for (std::size_t i = 0; i < found.size(); ++i) {
        bool nested = false;
        for (std::size_t j = 0; j < found.size() && !nested; ++j) {
            if (i == j || dynamic_cast<Button*>(found[i])) continue;
            const float areaI = boxes[i].width * boxes[i].height, areaJ = boxes[j].width * boxes[j].height;
            nested = inside(boxes[i], boxes[j]) && (areaI < areaJ || (areaI == areaJ && j < i));
        }
        if (!nested) kept.push_back(found[i]);
    }
    found.swap(kept);
}

// Moves each object that names another in `focusAfter` right after it (after those already
// moved there), keeping the reading order of the rest.
void placeAfterNamed(std::vector<DisplayObject*>& ordered) {
    std::vector<DisplayObject*> movers;
    for (DisplayObject* o : ordered) {
        if (!o->focusAfter.empty()) movers.push_back(o);
    }
    for (DisplayObject* mover : movers) {
        auto anchor = std::find_if(ordered.begin(), ordered.end(),
                                   [mover](DisplayObject* o) { return o != mover && o->name == mover->focusAfter; });
        if (anchor == ordered.end()) continue;
        DisplayObject* const target = *anchor;
        ordered.erase(std::find(ordered.begin(), ordered.end(), mover));
        auto at = std::find(ordered.begin(), ordered.end(), target) + 1;
        while (at != ordered.end() && (*at)->focusAfter == target->name) ++at;
        ordered.insert(at, mover);
    }
}

}  // namespace

std::vector<std::size_t> readingOrder(const std::vector<Box>& boxes) {
    std::vector<std::size_t> byY(boxes.size());
    std::iota(byY.begin(), byY.end(), 0);
    std::stable_sort(byY.begin(), byY.end(), [&](std::size_t a, std::size_t b) { return boxes[a].y < boxes[b].y; });
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < byY.size();) {
        std::size_t end = i + 1;
        while (end < byY.size() && sameRow(boxes[byY[i]], boxes[byY[end]])) ++end;
        std::vector<std::size_t> row(byY.begin() + static_cast<long>(i), byY.begin() + static_cast<long>(end));
        std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) { return boxes[a].x < boxes[b].x; });
        order.insert(order.end(), row.begin(), row.end());
        i = end;
    }
    return order;
}

std::size_t focusStep(const std::vector<Box>& ordered, std::size_t from, FocusMove move) {
    const std::size_t count = ordered.size();
    if (count == 0 || from >= count) return from;
    const std::vector<std::size_t> starts = rowStarts(ordered);
    const std::size_t row = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
    const std::size_t rowEnd = row + 1 < starts.size() ? starts[row + 1] : count;
    switch (move) {
        case FocusMove::next: return (from + 1) % count;
        case FocusMove::previous: return (from + count - 1) % count;
        case FocusMove::left: return from > starts[row] ? from - 1 : from;
        case FocusMove::right: return from + 1 < rowEnd ? from + 1 : from;
        case FocusMove::up:
        case FocusMove::down: {
            if (move == FocusMove::up ? row == 0 : row + 1 >= starts.size()) return from;
            const std::size_t other = move == FocusMove::up ? row - 1 : row + 1;
            const std::size_t begin = starts[other], end = other + 1 < starts.size() ? starts[other + 1] : count;
            std::size_t best = begin;
            for (std::size_t i = begin; i < end; ++i) {
                if (std::fabs(ordered[i].x - ordered[from].x) < std::fabs(ordered[best].x - ordered[from].x)) best = i;
            }
            return best;
        }
    }
    return from;
}

FocusNavigator::FocusNavigator(Engine& engine, const Alerts& alerts) : engine_(engine), alerts_(alerts) {}

std::vector<DisplayObject*> FocusNavigator::targets() const {
    std::vector<DisplayObject*> found;
    // While a fade runs the scenes take no touches: a key waits for the new scene.
    if (engine_.scenes().isFading() && !alerts_.any()) return found;
    const Size content = engine_.contentSize();
    collectReachable(engine_.stage().shared_from_this(), content, found);
    std::erase_if(found, [content](DisplayObject* o) { return !canTakeFocus(*o, content); });
    dropNested(found);
    std::vector<Box> boxes;
    for (DisplayObject* o : found) boxes.push_back(*drawnBox(*o));
    std::vector<DisplayObject*> ordered;
    for (std::size_t i : readingOrder(boxes)) ordered.push_back(found[i]);
    placeAfterNamed(ordered);
    return ordered;
}

DisplayObject* FocusNavigator::focused() const {
    auto f = focused_.lock();
    return f && !f->isRemoved() ? f.get() : nullptr;
}

bool FocusNavigator::move(FocusMove move) {
    std::vector<DisplayObject*> all = targets();
    if (all.empty()) {
        focused_.reset();
        return false;
    }
    auto at = std::find(all.begin(), all.end(), focused());
    if (at == all.end()) {
        // Nothing focused yet (or it went away): the first key lands at an end.
        focusOn(move == FocusMove::previous || move == FocusMove::up ? all.back() : all.front());
        return true;
    }
    if (!shown_) {  // back from the pointer: show where the focus was
        shown_ = true;
        placeRing();
        return true;
    }
    std::vector<Box> boxes;
    for (DisplayObject* o : all) boxes.push_back(*drawnBox(*o));
    focusOn(all[focusStep(boxes, static_cast<std::size_t>(at - all.begin()), move)]);
    return true;
}

bool FocusNavigator::reachable(const DisplayObject* object) const {
    std::vector<DisplayObject*> all = targets();
    return std::find(all.begin(), all.end(), object) != all.end();
}

bool FocusNavigator::focusOn(DisplayObject* object) {
    if (!object || !canTakeFocus(*object, engine_.contentSize())) return false;
    focused_ = object->weak_from_this();
    shown_ = true;
    placeRing();
    return true;
}

void FocusNavigator::handOver(const DisplayObject* from, DisplayObject* to) {
    if (from && to && focused_.lock().get() == from) focused_ = to->weak_from_this();
}

bool FocusNavigator::pressFocused() {
    DisplayObject* target = focused();
    if (!target || !shown_ || engine_.input().focus() || !canTakeFocus(*target, engine_.contentSize())) return false;
    std::optional<Box> box = drawnBox(*target);
    engine_.input().dispatch(TouchPhase::began, box->x, box->y);
    // The finger lifts at the next step, as a tap does: the pressed look shows a frame.
    pendingRelease_ = Vec2{box->x, box->y};
    pressStep_ = engine_.stepCount();
    return true;
}

void FocusNavigator::deliverPendingRelease() {
    if (!pendingRelease_ || engine_.stepCount() <= pressStep_) return;
    Vec2 at = *pendingRelease_;
    pendingRelease_.reset();
    engine_.input().dispatch(TouchPhase::ended, at.x, at.y);
}

void FocusNavigator::pointerUsed() {
    shown_ = false;
    if (ring_) ring_->isVisible = false;
}

void FocusNavigator::update() {
    // A focus that went away, or that an alert or a prompt now covers, is dropped with its
    // ring: the next key lands on the first thing it can reach (the alert's first button).
    // A guess at a new place would let an Enter meant for the old one press another.
    DisplayObject* target = focused();
    if (target && (!canTakeFocus(*target, engine_.contentSize()) || (shown_ && !reachable(target)))) {
        focused_.reset();
        shown_ = false;
    }
    if (!ring_) return;
    Group& stage = engine_.stage();
    if (stage.children().empty() || stage.children().back() != ring_) stage.moveToFront(ring_.get());
    placeRing();
}

void FocusNavigator::buildRing() {
    ring_ = Group::create(&engine_.stage());
    ring_->name = "focusRing";
    for (float turn : {0.f, 90.f, 180.f, 270.f}) {
        ImagePtr corner = engine_.newImage(*ring_, kCornerImage, kCornerSize, kCornerSize);
        corner->rotation = turn;
        corners_.push_back(corner);
    }
}

void FocusNavigator::placeRing() {
    DisplayObject* target = focused();
    if (!shown_ || !target) {
        if (ring_) ring_->isVisible = false;
        return;
    }
    if (!ring_) buildRing();
    const Box ring = ringBox(*drawnBox(*target), engine_.contentSize());
    const float halfW = ring.width / 2 - kCornerSize / 2;
    const float halfH = ring.height / 2 - kCornerSize / 2;
    // Clockwise from the top left, as the corners were turned.
    const float dx[] = {-1, 1, 1, -1}, dy[] = {-1, -1, 1, 1};
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        corners_[i]->x = ring.x + dx[i] * halfW;
        corners_[i]->y = ring.y + dy[i] * halfH;
    }
    ring_->isVisible = true;
}

}  // namespace engine
