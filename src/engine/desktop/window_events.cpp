/*
 * Sorts each SDL event by type into a post to the engine, a resize or repaint of its renderer, or
 * a call to the gamepads. A left press on the content sets mouseDown_, and moves and the release
 * count only while it is set, so the engine gets moved, ended or cancelled only after a began.
 * Positions go through place(), which reads the window's sizes afresh each time.
 */
#include "engine/desktop/window_events.h"

#include "engine/base/utf8.h"
#include "engine/core/engine.h"
#include "engine/desktop/desktop_settings.h"
#include "engine/desktop/gamepad.h"
#include "engine/desktop/pointer_place.h"
#include "engine/desktop/window_size_report.h"
#include "engine/desktop/window_mode.h"
#include "engine/platform/device.h"
#include "engine/platform/keys.h"
#include "engine/platform/storage.h"
#include "engine/render/renderer.h"
#include "engine/scene/input.h"

namespace engine {

namespace {

// The KMOD masks cover the left and the right key alike, so either one sets the flag.
KeyPress keyPressOf(const SDL_KeyboardEvent& e) {
    KeyPress key;
    key.name = SDL_GetKeyName(e.keysym.sym);
    key.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    key.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    key.alt = (e.keysym.mod & KMOD_ALT) != 0;
    key.repeat = e.repeat != 0;
    return key;
}

}  // namespace

WindowEvents::WindowEvents(Engine& engine, SDL_Window* window, Gamepads& pads)
    : engine_(engine),
      window_(window),
      pads_(pads),
      desktopSettings_(engine.storage().documentsPath(kDesktopSettingsFile)) {}

bool WindowEvents::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // A press on a margin leaves mouseDown_ false, so the drag and release that follow it
            // are dropped too.
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_ && onContent(e.button.x, e.button.y)) {
                mouseDown_ = true;
                postTouch(TouchPhase::began, e.button.x, e.button.y);
            }
            return true;
        case SDL_MOUSEMOTION:
            // No margin check here: a drag that began on the content goes on over the margins.
            if (mouseDown_) postTouch(TouchPhase::moved, e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                postTouch(TouchPhase::ended, e.button.x, e.button.y);
            }
            return true;
        case SDL_KEYDOWN:
            handleKey(e.key);
            return true;
        case SDL_TEXTINPUT:
            postTypedText(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            return handleWindowEvent(e.window);
        case SDL_DROPFILE:
            if (e.drop.file) {
                // The path is copied first, because the name SDL handed over is freed on the next
                // line.
                const std::string path = e.drop.file;
                SDL_free(e.drop.file);
                engine_.postFileDrop(path);
            }
            return true;
        default:
            // The result is ignored: an event the pads do not take is no reason to close.
            pads_.handle(e);
            return true;
    }
}

PointerPlace WindowEvents::place(int px, int py) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    // With no renderer on the window the pixels stay equal to the points, a scale of 1.
    int pixelsW = w, pixelsH = h;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
    return pointerPlace(engine_.renderer().contentSize(), w, h, pixelsW, pixelsH, static_cast<float>(px),
                        static_cast<float>(py));
}

// A press on a margin reaches nothing: the content is not there.
bool WindowEvents::onContent(int px, int py) const { return place(px, py).onContent; }

void WindowEvents::postTouch(TouchPhase phase, int px, int py) {
    const Vec2 p = place(px, py).content;
    engine_.postTouch(phase, p.x, p.y);
}

// Only text a script line can write back reaches the game, so that a recording replays it.
void WindowEvents::postTypedText(const char* text) {
    const std::string typed = text;
    if (!typed.empty() && isValidUtf8(typed) && !hasControlCharacter(typed)) engine_.postText(typed);
}

void WindowEvents::handleKey(const SDL_KeyboardEvent& key) {
    if (isFullscreenKey(key)) {  // the window's own: the game never sees it
        // A repeat is swallowed too; acting on it would flip the mode back and forth while the key
        // is held.
        if (!key.repeat) toggleFullscreen(window_, desktopSettings_);
    } else if (key.keysym.sym != SDLK_UNKNOWN) {
        engine_.postKey(keyPressOf(key));
    }
}

bool WindowEvents::handleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) {
                minimised_ = true;
                engine_.postWindowEvent(WindowEvent::minimized);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // A window can also be maximised from its normal size, so restored is posted only
            // after a minimise, while the repaint below is asked for each time.
            if (minimised_) {
                minimised_ = false;
                engine_.postWindowEvent(WindowEvent::restored);
            }
            engine_.renderer().invalidate();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine_.postWindowEvent(WindowEvent::focusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.postWindowEvent(WindowEvent::focusGained);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The resize comes first, so that the report reads the renderer after it has taken the
            // new size.
            engine_.renderer().resize(w.data1, w.data2);
            reportWindowSize(window_, engine_.renderer());
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            engine_.renderer().invalidate();  // the window lost its picture
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // The button was let go outside the window, so its release never reached us:
            // the touch ends as cancelled. (While the button is held, SDL keeps the mouse
            // captured and the release still arrives.)
            if (mouseDown_ && !(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) {
                // With the flag cleared, a late move or release posts nothing after the cancel,
                // and the next press can begin a new touch.
                mouseDown_ = false;
                engine_.postTouch(TouchPhase::cancelled, -1, -1);
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace engine
