/*
 * Turns touches into presses and releases. The onTouch closure set at creation feeds began, moved
 * and ended phases to one state machine, which keeps pressed_ between them, swaps the two child
 * images and calls the spec's handler. A tap made by code sends the same phases through the
 * engine's Input, so it ends in the same state machine.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/base/geometry.h"
#include "engine/base/json_writer.h"
#include "engine/core/engine.h"
#include "engine/scene/input.h"

namespace engine {

std::shared_ptr<Button> Button::create(Engine& engine, Group& parent, ButtonSpec desc, float x, float y) {
    auto button = std::make_shared<Button>();
    button->engine_ = &engine;
    button->x = x;
    button->y = y;
    button->name = desc.id;
    if (desc.pressedFile.empty()) desc.pressedFile = desc.defaultFile;
    // One bad dimension replaces both: a pressed size of 40 by 0 becomes the whole default size.
    if (desc.pressedSize.x <= 0 || desc.pressedSize.y <= 0) desc.pressedSize = desc.defaultSize;
    // Both images are made before the button joins the tree, so a missing file leaves nothing behind.
    button->defaultImage_ = engine.newImage(*button, desc.defaultFile, desc.defaultSize.x, desc.defaultSize.y);
    button->pressedImage_ = engine.newImage(*button, desc.pressedFile, desc.pressedSize.x, desc.pressedSize.y);
    button->pressedImage_->isVisible = false;
    button->width = desc.defaultSize.x;
    button->height = desc.defaultSize.y;
    // Moved only now, since the lines above still read the files and sizes from desc.
    button->spec_ = std::move(desc);
    Button* self = button.get();
    // The closure lives inside the button, so it holds a plain pointer; a shared_ptr here would
    // make the button own itself and never be freed.
    button->onTouch = [self](const TouchEvent& event) { return self->handleTouch(event); };
    parent.insert(button);
    return button;
}

bool Button::isPressed() const { return pressed_; }

// The default image sets the touch area even while the pressed one shows, so a smaller pressed
// image doesn't shrink it in the middle of a touch.
bool Button::containsPoint(Vec2 point) const { return defaultImage_ && defaultImage_->containsPoint(point); }

void Button::showPressed(bool pressed) {
    defaultImage_->isVisible = !pressed;
    pressedImage_->isVisible = pressed;
}

void Button::notify(ButtonEvent::Phase phase) {
    if (!spec_.onEvent) return;
    ButtonEvent event{phase, this};
    auto call = spec_.onEvent;  // a copy: the handler may replace it or remove the button
    call(event);
}

bool Button::tap() {
    if (!isShown() || !defaultImage_) return false;
    const Vec2 middle = defaultImage_->contentPosition();
    const Size content = engine_->contentSize();
    // A middle at x = -10 is tapped at x = 0, provided the default image still covers that point.
    const Vec2 at{std::clamp(middle.x, 0.0f, content.width), std::clamp(middle.y, 0.0f, content.height)};
    if (!containsPoint(at)) return false;  // wholly off the content area: no finger reaches it
    Input& input = engine_->input();
    if (input.touchTargetAt(at) != this) return false;
    // The press handler may drop the last other owner, and the release must still find the object
    // alive.
    auto keepAlive = shared_from_this();
    input.dispatch(TouchPhase::began, at.x, at.y);
    input.dispatch(TouchPhase::ended, at.x, at.y);
    return true;
}

Button* findShownButton(const Group& root, const std::string& id) {
    const auto& children = root.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Skipping a hidden group skips its whole subtree.
        if (!(*it)->isVisible || (*it)->isRemoved()) continue;
        if (auto* button = dynamic_cast<Button*>(it->get()); button && button->id() == id) return button;
        // A button with another id is a Group too, so its children are searched as well.
        if (auto* group = dynamic_cast<const Group*>(it->get())) {
            if (Button* found = findShownButton(*group, id)) return found;
        }
    }
    return nullptr;
}

bool Button::handleTouch(const TouchEvent& event) {
    auto keepAlive = shared_from_this();  // the handler may remove the button
    bool inside = containsPoint({event.x, event.y});
    switch (event.phase) {
        case TouchPhase::began: {
            pressed_ = true;
            // State, focus and image are all set before the handler runs, so it already sees
            // isPressed() as true.
            engine_->input().setFocus(this);
            showPressed(isActive);
            notify(ButtonEvent::Phase::press);
            break;
        }
        case TouchPhase::moved:
            // Sliding off brings back the default image but keeps the press, so sliding back on
            // shows it pressed again.
            if (pressed_) showPressed(isActive && inside);
            break;
        case TouchPhase::ended:
        case TouchPhase::cancelled: {
            // An end with no press before it is ignored, so the handler gets no stray release.
            if (!pressed_) break;
            pressed_ = false;
            showPressed(false);
            if (engine_->input().focus() == this) engine_->input().setFocus(nullptr);
            if (event.phase == TouchPhase::ended && inside) notify(ButtonEvent::Phase::release);
            break;
        }
    }
    return true;
}

void Button::describe(JsonWriter& objects, const DrawContext& parent) const {
    if (!isVisible) return;
    const Image& showing = pressedImage_->isVisible ? *pressedImage_ : *defaultImage_;
    // Checked before the object is opened, so a button with both images hidden writes nothing
    // rather than an empty object.
    if (!showing.isVisible) return;
    objects.beginObject();
    showing.describeFields(objects, childContext(parent));
    objects.field("button", name).field("isActive", isActive).field("pressed", pressed_);
    objects.endObject();
}

}  // namespace engine
