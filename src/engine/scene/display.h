#pragma once
// The display tree: groups, images, texts and rectangles. Positions are centres in the
// parent's coordinates (a group's x, y is an offset of its children). Later children are
// drawn over earlier ones. Objects are shared; removing one detaches it from its parent.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {

class DrawList;
class Group;
class JsonWriter;
class TextMeasurer;
struct TouchEvent;
struct TapEvent;

// Accumulated placement of a parent: translation, scale and opacity.
struct DrawContext {
    float offsetX = 0, offsetY = 0;
    float scaleX = 1, scaleY = 1;
    float alpha = 1;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject() = default;

    float x = 0, y = 0;           // centre (groups: origin) in the parent's units
    float width = 0, height = 0;  // content units at scale 1
    float xScale = 1, yScale = 1;
    float rotation = 0;           // degrees, clockwise on screen (leaf objects)
    float alpha = 1;
    bool isVisible = true;
    std::string name;             // an id for the game and the state dump ("hintButton")
    // The keys' focus takes this object right after the one of that name, where that one can
    // take the focus too, instead of in reading order (a button added beside others later).
    std::string focusAfter;

    // Touch listeners: return true when the event was handled (stops the search below).
    std::function<bool(const TouchEvent&)> onTouch;
    std::function<bool(const TapEvent&)> onTap;

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    void removeSelf();  // detaches from the parent; a body attached to it goes too
    void toFront();
    void toBack();

    // Content-space centre, taking the parents' offsets, scales and cameras into account.
    Vec2 contentPosition() const;
    // A content-space point in the parent's own units (where x, y would put the centre
    // for it to show at that point): the inverse of the parents' placement.
    Vec2 parentPointOf(Vec2 contentPoint) const;
    // Whether a content-space point lies on this object (its unrotated box).
    virtual bool containsPoint(Vec2 contentPoint) const;
    // Its unrotated box in content units (centre and size) and its opacity on screen.
    struct ContentBox {
        float x = 0, y = 0, width = 0, height = 0, alpha = 1;
    };
    ContentBox contentBox() const;
    // Effective visibility: this object and every parent visible, and attached to a stage.
    bool isShown() const;

    // Appends what this object shows (for groups, their visible children) to the frame.
    virtual void draw(DrawList& frame, const DrawContext& parent) const = 0;
    // Appends this object (and, for groups, its visible children) to the state dump's list,
    // the open array `objects`.
    virtual void describe(JsonWriter& objects, const DrawContext& parent) const;

protected:
    friend class Group;
    Group* parent_ = nullptr;
    bool removed_ = false;
    // Sets the removed flag on this object and, for groups, on everything inside it.
    virtual void markTreeRemoved(bool removed) { removed_ = removed; }
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> create(Group* parent = nullptr);
    // A root that counts as on screen (see isShown); the engine owns the one stage.
    static std::shared_ptr<Group> createStage();
    bool isStage() const { return stage_; }

    void insert(DisplayObjectPtr child);                 // at the front (drawn last)
    void insertAt(std::size_t index, DisplayObjectPtr child);
    void remove(DisplayObject* child);
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    std::size_t numChildren() const { return children_.size(); }
    void moveToFront(DisplayObject* child);
    void moveToBack(DisplayObject* child);
    void removeAll();

    bool containsPoint(Vec2 contentPoint) const override;  // any visible child

    // A camera looks at the children from a point of the group's own units: a child at
    // the camera's point shows at the group's origin. Drawing, touch hit tests, the focus
    // ring and the state dump all see the children where the camera shows them. A group
    // with a camera (even at 0, 0) is named in the dump by one entry before its children
    // ({"camera": [x, y], "x", "y": where its origin shows, and its name), so dumps without
    // cameras stay as they were.
    void setCamera(Vec2 lookAt);
    void clearCamera() { hasCamera_ = false; camera_ = {}; }
    bool hasCamera() const { return hasCamera_; }
    Vec2 camera() const { return camera_; }

    void draw(DrawList& frame, const DrawContext& parent) const override;
    void describe(JsonWriter& objects, const DrawContext& parent) const override;
    DrawContext childContext(const DrawContext& parent) const;

protected:
    void markTreeRemoved(bool removed) override;

private:
    std::vector<DisplayObjectPtr> children_;
    bool stage_ = false;
    bool hasCamera_ = false;
    Vec2 camera_{};
};

using GroupPtr = std::shared_ptr<Group>;

// An image file from the asset directory (or an absolute path) drawn at a given size.
class Image : public DisplayObject {
public:
    std::string file;  // asset name ("next-object-box.png") or absolute path

    void draw(DrawList& frame, const DrawContext& parent) const override;
    void describe(JsonWriter& objects, const DrawContext& parent) const override;
    // Its fields in the dump, into the open object `fields` (a button adds its own after them).
    void describeFields(JsonWriter& fields, const DrawContext& parent) const;
};
using ImagePtr = std::shared_ptr<Image>;

class Text : public DisplayObject {
public:
    std::string text;
    std::string font;  // font name, resolved through fontconfig
    float size = 16;   // font size in content units
    Color color{0, 0, 0, 1};

    // Width and height follow the text. The engine re-measures texts whose text, font or
    // size changed before it draws or dumps the state; call it to read the size at once.
    void measure(TextMeasurer& measurer);
    bool needsMeasure() const { return text != measuredText_ || font != measuredFont_ || size != measuredSize_; }
    void draw(DrawList& frame, const DrawContext& parent) const override;
    void describe(JsonWriter& objects, const DrawContext& parent) const override;

private:
    std::string measuredText_, measuredFont_;
    float measuredSize_ = -1;
};
using TextPtr = std::shared_ptr<Text>;

// Re-measures every text in the tree whose text, font or size changed since it was measured.
void measureChangedTexts(Group& root, TextMeasurer& measurer);

class Rect : public DisplayObject {
public:
    Color fill{0, 0, 0, 1};
    Color stroke{0, 0, 0, 0};
    float strokeWidth = 0;
    float cornerRadius = 0;

    void draw(DrawList& frame, const DrawContext& parent) const override;
    void describe(JsonWriter& objects, const DrawContext& parent) const override;
};
using RectPtr = std::shared_ptr<Rect>;

}  // namespace engine
