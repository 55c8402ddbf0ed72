#pragma once
// The text fields on screen, and the one that edits (at most one at a time): typed text
// goes to it while no alert is open, the window takes typed text only while it edits
// (Engine::setTypingArea), and a press outside it confirms its edit. While any field is
// on screen the state dump has a "textEntry" section: the editing field's id, its text and
// `editing`, or null when none edits. Owned by the Ui.
#include <cstddef>

#include "engine/base/geometry.h"

namespace engine {

class Alerts;
class Engine;
class TextField;
class TextMeasurer;
enum class TouchPhase;

class TextFields {
public:
    TextFields(Engine& engine, Alerts& alerts);
    ~TextFields();
    TextFields(const TextFields&) = delete;
    TextFields& operator=(const TextFields&) = delete;

    // The field that edits now; nullptr when none does.
    TextField* editing() const { return editing_; }

    // A touch from outside is about to be delivered: a press outside the editing field
    // confirms its edit first.
    void pointerUsed(TouchPhase phase, Vec2 at);

    // What a field measures its label with, to fit it in the field.
    TextMeasurer& measurer();

    // For TextField: a field made and gone, an edit begun and ended.
    void added();
    void removed(TextField& field);
    void began(TextField& field);
    void ended(TextField& field);

private:
    Engine& engine_;
    Alerts& alerts_;
    TextField* editing_ = nullptr;
    std::size_t fields_ = 0;
};

}  // namespace engine
