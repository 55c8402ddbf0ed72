#pragma once
// Image buttons: a default image and a pressed image (mostly the same file drawn a few
// units smaller). The handler gets "press" on touch-down and "release" when the touch ends
// inside the button, whatever `isActive` says: the game's handlers test `isActive`
// themselves. The pressed image shows only while the button is active.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/display.h"

namespace engine {

class Engine;

struct ButtonEvent {
    enum class Phase { press, release };
    Phase phase = Phase::press;
    class Button* target = nullptr;
    bool isPress() const { return phase == Phase::press; }
    bool isRelease() const { return phase == Phase::release; }
};

struct ButtonSpec {
    std::string defaultFile;
    Vec2 defaultSize;
    std::string pressedFile;  // empty: the default file
    Vec2 pressedSize;         // zero: the default size
    std::string id;           // stored in `name`
    std::function<void(ButtonEvent&)> onEvent;
};

class Button : public Group {
public:
    // Builds the button at (x, y) in `parent`; throws AssetError when an image is missing.
    static std::shared_ptr<Button> create(Engine& engine, Group& parent, ButtonSpec desc, float x, float y);

    bool isActive = true;
    bool isPressed() const;
    const std::string& id() const { return name; }

    // A tap at the button's middle (the middle of its part on the content area), given
    // through the touch input exactly as a finger's would be: press, then release, to the
    // same handler with the same `isActive` rules. Given only when such a tap would reach
    // this button: it is shown, on the content area, no object in front of it takes the
    // touch (a fade, a popup, an alert) and no other touch is held. False when not given.
    // The keyboard presses buttons this way, so a key never does what a finger could not.
    bool tap();

    bool containsPoint(Vec2 contentPoint) const override;
    void describe(JsonWriter& objects, const DrawContext& parent) const override;

private:
    Engine* engine_ = nullptr;
    ButtonSpec spec_;
    std::shared_ptr<class Image> defaultImage_, pressedImage_;
    bool pressed_ = false;
    bool handleTouch(const TouchEvent& event);
    void showPressed(bool pressed);
    void notify(ButtonEvent::Phase phase);  // calls the game's handler
};
using ButtonPtr = std::shared_ptr<Button>;

// The first shown button called `id` in `root`'s tree, front to back; nullptr when none.
Button* findShownButton(const Group& root, const std::string& id);

}  // namespace engine
