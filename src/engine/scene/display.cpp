/*
 * Places, draws, hit-tests and dumps a tree of shared display objects. Offset, scale and opacity
 * travel down the tree in a DrawContext that each group extends for its children, and one
 * placement function applies it to an object, so the screen, the hit tests and the dump agree. A
 * group owns its children while a child holds only a plain pointer back, so inserting and removing
 * keep that pointer and the removed flags in step with the child list. Texts must be measured
 * before their size is used.
 */
#include "engine/scene/display.h"

#include <algorithm>
#include <cmath>

#include "engine/base/json_writer.h"
#include "engine/render/draw_list.h"
#include "engine/render/text_measurer.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Climbs to the root by recursion, then applies each group on the way back down. The root's null
// parent gives the default context, where parent units are content units.
DrawContext contextOf(const Group* group) {
    if (!group) return {};
    return group->childContext(contextOf(group->parent()));
}

// Centre, size and opacity in content units. A negative scale leaves w or h negative, so users
// that need an extent take the absolute value.
struct Placement {
    float cx, cy, w, h, alpha;
};

// With a parent offset of 100 and scale of 2, an object at x 10, 30 wide with xScale 0.5, gets its
// centre at 100 + 2 * 10 = 120 and a width of 30 * 0.5 * 2 = 30. Rotation is not applied.
Placement place(const DisplayObject& o, const DrawContext& parent) {
    return {parent.offsetX + parent.scaleX * o.x, parent.offsetY + parent.scaleY * o.y,
            o.width * o.xScale * parent.scaleX, o.height * o.yScale * parent.scaleY, parent.alpha * o.alpha};
}

// An object's fields in the dump, written in the order the dump sorts its keys, so that the
// writer never has to reorder them: "alpha", "angle", then the kind's own keys that sort
// before "height" (CommonFields::head), "height", the kind's keys before "name", "name"
// (when it has one), the kind's keys before "width", then "width", "x", "y".
class CommonFields {
public:
    // Writes the first two keys at once, so the JSON object must already be open.
    CommonFields(JsonWriter& out, const DisplayObject& o, const DrawContext& parent)
        : out_(out), o_(o), p_(place(o, parent)) {
        out_.field("alpha", p_.alpha).field("angle", o_.rotation);
    }
    JsonWriter& head() { return out_; }
    JsonWriter& height() { return out_.field("height", p_.h); }
    JsonWriter& name() {
        if (!o_.name.empty()) out_.field("name", o_.name);
        return out_;
    }
    void tail() { out_.field("width", p_.w).field("x", p_.cx).field("y", p_.cy); }

private:
    JsonWriter& out_;
    const DisplayObject& o_;
    Placement p_;
};

void writeColor(JsonWriter& out, Color c) { out.beginArray().value(c.r).value(c.g).value(c.b).value(c.a).endArray(); }

// Compares addresses and returns end() when the object is not a direct child.
std::vector<DisplayObjectPtr>::iterator findChild(std::vector<DisplayObjectPtr>& children, const DisplayObject* child) {
    return std::find_if(children.begin(), children.end(), [child](const DisplayObjectPtr& c) { return c.get() == child; });
}

}  // namespace

// ---- DisplayObject ----

void DisplayObject::removeSelf() {
    // If the parent held the last reference, this object is destroyed during the call, so nothing
    // may touch it afterwards. An object without a parent only gets its flag set.
    if (parent_) {
        parent_->remove(this);
    } else {
        markTreeRemoved(true);
    }
}

void DisplayObject::toFront() {
    if (parent_) parent_->moveToFront(this);
}

void DisplayObject::toBack() {
    if (parent_) parent_->moveToBack(this);
}

Vec2 DisplayObject::contentPosition() const {
    DrawContext c = contextOf(parent_);
    return {c.offsetX + c.scaleX * x, c.offsetY + c.scaleY * y};
}

Vec2 DisplayObject::parentPointOf(Vec2 p) const {
    DrawContext c = contextOf(parent_);
    // A scale of 0 has no inverse; 1 stands in for it to avoid dividing by zero. Otherwise this
    // undoes contentPosition: with offset 100 and scale 2, content x 120 gives 10.
    const float sx = c.scaleX != 0 ? c.scaleX : 1, sy = c.scaleY != 0 ? c.scaleY : 1;
    return {(p.x - c.offsetX) / sx, (p.y - c.offsetY) / sy};
}

DisplayObject::ContentBox DisplayObject::contentBox() const {
    Placement pl = place(*this, contextOf(parent_));
    return {pl.cx, pl.cy, std::abs(pl.w), std::abs(pl.h), pl.alpha};
}

// The edges count as inside: a centre of 120 and a width of 30 cover 105 to 135. Visibility is not
// considered here; Group::containsPoint tests it for its children.
bool DisplayObject::containsPoint(Vec2 p) const {
    Placement pl = place(*this, contextOf(parent_));
    float hw = std::abs(pl.w) / 2, hh = std::abs(pl.h) / 2;
    return p.x >= pl.cx - hw && p.x <= pl.cx + hw && p.y >= pl.cy - hh && p.y <= pl.cy + hh;
}

bool DisplayObject::isShown() const {
    const DisplayObject* o = this;
    for (;;) {
        if (!o->isVisible || o->removed_) return false;
        if (!o->parent_) break;
        o = o->parent_;
    }
    // The climb ended at the root. A detached tree fails here, because its root is not a stage.
    // Opacity plays no part, so a fully transparent object still counts as shown.
    auto* root = dynamic_cast<const Group*>(o);
    return root && root->isStage();
}

// For kinds without keys of their own. Hidden objects are left out, but fully transparent ones are
// listed, although drawing skips them.
void DisplayObject::describe(JsonWriter& objects, const DrawContext& parent) const {
    if (!isVisible) return;
    objects.beginObject();
    CommonFields fields(objects, *this, parent);
    fields.height();
    fields.name();
    fields.tail();
    objects.endObject();
}

// Objects inside a removed group keep their parent pointer, so the flag has to be passed down for
// isRemoved to be true for them as well.
void Group::markTreeRemoved(bool removed) {
    removed_ = removed;
    for (const auto& child : children_) child->markTreeRemoved(removed);
}

// ---- Group ----

std::shared_ptr<Group> Group::create(Group* parent) {
    auto group = std::make_shared<Group>();
    if (parent) parent->insert(group);
    return group;
}

std::shared_ptr<Group> Group::createStage() {
    auto stage = std::make_shared<Group>();
    stage->stage_ = true;
    return stage;
}

void Group::insert(DisplayObjectPtr child) { insertAt(children_.size(), std::move(child)); }

// The index means a position in the list as it was before the call, even when the child is already
// in it.
void Group::insertAt(std::size_t index, DisplayObjectPtr child) {
    if (!child || child.get() == this) return;
    if (child->parent_) {  // re-parenting moves the object; it is not removed
        Group* old = child->parent_;
        auto it = findChild(old->children_, child.get());
        if (it != old->children_.end()) {
            // Erasing an earlier entry shifts the rest down by one. Moving A to index 3 in A B C
            // leaves B C, so the index becomes 2 and A still lands at the end.
            if (old == this && static_cast<std::size_t>(it - children_.begin()) < index) --index;
            old->children_.erase(it);
        }
    }
    child->parent_ = this;
    // Clears the flag on the whole subtree, so an object removed earlier can be put back.
    child->markTreeRemoved(false);
    // Clamped after the erase, so an index that is too large means the front.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Group::remove(DisplayObject* child) {
    auto it = findChild(children_, child);
    if (it == children_.end()) return;
    DisplayObjectPtr keep = *it;  // alive until its flags are set
    children_.erase(it);
    keep->parent_ = nullptr;
    keep->markTreeRemoved(true);
}

void Group::moveToFront(DisplayObject* child) {
    auto it = findChild(children_, child);
    if (it == children_.end()) return;
    // Keeps the order of the others: moving B in A B C D gives A C D B.
    std::rotate(it, it + 1, children_.end());
}

void Group::moveToBack(DisplayObject* child) {
    auto it = findChild(children_, child);
    if (it == children_.end()) return;
    // The mirror case: moving C in A B C D gives C A B D.
    std::rotate(children_.begin(), it, it + 1);
}

void Group::removeAll() {
    // The list is taken out first, so the group is already empty while its children are being
    // flagged, and `old` keeps them alive until the end.
    auto old = std::move(children_);
    children_.clear();
    for (auto& child : old) {
        child->parent_ = nullptr;
        child->markTreeRemoved(true);
    }
}

// An empty group contains no point, and the group's own width and height are not used. Each child
// works out its own placement from its parents, so the point stays in content units throughout.
bool Group::containsPoint(Vec2 p) const {
    for (const auto& child : children_) {
        if (child->isVisible && child->containsPoint(p)) return true;
    }
    return false;
}

void Group::setCamera(Vec2 lookAt) {
    hasCamera_ = true;
    camera_ = lookAt;
}

DrawContext Group::childContext(const DrawContext& parent) const {
    DrawContext c;
    c.offsetX = parent.offsetX + parent.scaleX * x;
    c.offsetY = parent.offsetY + parent.scaleY * y;
    c.scaleX = parent.scaleX * xScale;
    c.scaleY = parent.scaleY * yScale;
    // The camera point is in the group's own units, so it is scaled before being subtracted. With
    // x 100, xScale 2 and camera x 30 under a default parent, the offset is 100 - 60 = 40, and a
    // child at x 30 shows at 40 + 60 = 100, the group's origin.
    if (hasCamera_) {
        c.offsetX -= c.scaleX * camera_.x;
        c.offsetY -= c.scaleY * camera_.y;
    }
    c.alpha = parent.alpha * alpha;
    return c;
}

void Group::draw(DrawList& frame, const DrawContext& parent) const {
    if (!isVisible) return;
    DrawContext c = childContext(parent);
    // Opacity multiplies down the tree, so nothing inside could show and the subtree is skipped.
    if (c.alpha <= 0) return;
    for (const auto& child : children_) child->draw(frame, c);
}

void Group::describe(JsonWriter& objects, const DrawContext& parent) const {
    if (!isVisible) return;
    if (hasCamera_) {
        // Where the group's origin shows, and where its camera looks from there.
        objects.beginObject();
        objects.key("camera").beginArray().value(camera_.x).value(camera_.y).endArray();
        if (!name.empty()) objects.field("name", name);
        // Uses the parent's context because the one from childContext already includes the
        // camera's shift.
        objects.field("x", parent.offsetX + parent.scaleX * x).field("y", parent.offsetY + parent.scaleY * y);
        objects.endObject();
    }
    DrawContext c = childContext(parent);
    // Children go into the same flat array as the group's own entry; the dump does not nest them.
    for (const auto& child : children_) child->describe(objects, c);
}

// ---- Image ----

void Image::draw(DrawList& frame, const DrawContext& parent) const {
    if (!isVisible) return;
    Placement p = place(*this, parent);
    if (p.alpha <= 0) return;
    frame.image(file, p.cx, p.cy, p.w, p.h, rotation, p.alpha);
}

void Image::describe(JsonWriter& objects, const DrawContext& parent) const {
    if (!isVisible) return;
    objects.beginObject();
    describeFields(objects, parent);
    objects.endObject();
}

// Neither opens nor closes the JSON object, so a caller can add keys after "y"; those must sort
// after it to keep the dump's order.
void Image::describeFields(JsonWriter& out, const DrawContext& parent) const {
    CommonFields fields(out, *this, parent);
    fields.height().field("image", file);
    fields.name();
    fields.tail();
}

// ---- Text ----

void Text::measure(TextMeasurer& measurer) {
    Vec2 measured = measurer.measureText(text, font, size);
    width = measured.x;
    height = measured.y;
    // Remembering the three inputs is what makes needsMeasure false until one of them changes.
    measuredText_ = text;
    measuredFont_ = font;
    measuredSize_ = size;
}

// Goes through hidden objects too, but not the root itself. A text that has not changed costs only
// the comparison.
void measureChangedTexts(Group& root, TextMeasurer& measurer) {
    for (const auto& child : root.children()) {
        if (auto* text = dynamic_cast<Text*>(child.get())) {
            if (text->needsMeasure()) text->measure(measurer);
        } else if (auto* group = dynamic_cast<Group*>(child.get())) {
            measureChangedTexts(*group, measurer);
        }
    }
}

void Text::draw(DrawList& frame, const DrawContext& parent) const {
    if (!isVisible || text.empty()) return;
    Placement p = place(*this, parent);
    if (p.alpha <= 0) return;
    // Passes the font size and the scales separately, not the scaled box, which serves only the
    // centre and opacity here.
    frame.text(text, font, size, color, p.cx, p.cy, xScale * parent.scaleX, yScale * parent.scaleY, rotation, p.alpha);
}

void Text::describe(JsonWriter& objects, const DrawContext& parent) const {
    if (!isVisible) return;
    objects.beginObject();
    CommonFields fields(objects, *this, parent);
    // "color" and "font" sort before "height", and "size" and "text" between "name" and "width",
    // hence the split around the shared keys.
    writeColor(fields.head().key("color"), color);
    fields.head().field("font", font);
    fields.height();
    fields.name().field("size", size).field("text", text);
    fields.tail();
    objects.endObject();
}

// ---- Rect ----

void Rect::draw(DrawList& frame, const DrawContext& parent) const {
    if (!isVisible) return;
    Placement p = place(*this, parent);
    if (p.alpha <= 0) return;
    frame.rect(p.cx, p.cy, p.w, p.h, fill, stroke, strokeWidth, cornerRadius, p.alpha);
}

void Rect::describe(JsonWriter& objects, const DrawContext& parent) const {
    if (!isVisible) return;
    objects.beginObject();
    CommonFields fields(objects, *this, parent);
    fields.height();
    // name() writes nothing for a nameless object but still returns the writer, so "rect" follows
    // either way. Of the colours, only the fill is dumped.
    writeColor(fields.name().key("rect"), fill);
    fields.tail();
    objects.endObject();
}

}  // namespace engine
