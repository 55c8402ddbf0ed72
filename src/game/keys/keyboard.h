#pragma once
// The desktop keyboard: every key press goes down a fixed chain of handlers, the front of
// the screen first, until one takes it.
//
//   1. an engine alert:    Escape/Backspace press the button that declines (the last unless it
//                          names another), Enter/Space the first other one;
//   2. the rating prompt:  Escape/Backspace press "No", Enter/Space press "Yes";
//   3. the popup scene:    its buttons for the key's role (help over a paused level: Back);
//   4. the current scene:  the same (a level: pause or resume, its results: the exit); on
//                          the main menu Escape/Backspace ask "Quit?" (quit_keys.h).
//
// Ctrl+Q comes before them all: it quits from any screen. Next, a text field that edits
// takes every key while no alert is open (text_field_keys.h).
//
// A modal layer (an alert, the prompt, the popup) takes every key of the map below while
// it is open, even one it has no use for, so nothing beneath it ever answers one; other
// keys pass by. Keys held down (the keyboard's auto-repeat) and keys with Ctrl or Alt
// mean nothing here: Alt+Enter and F11 belong to the window.
//
// Around them, the focus keys (focus_keys.h): first a key the scene takes itself (a
// level's arrows) and Enter or Space on what the focus ring shows; last Tab and the arrows.
//
// To handle more keys, write a handler `bool(GameContext&, const engine::KeyPress&)` that returns true when it
// took the key, and put it into `kChain` (keyboard.cpp) where it should take precedence:
// before a layer to act over it, after it to act only where that layer is not open.
#include <optional>

#include "engine/platform/keys.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"

namespace game {

// What a key means to the screens: a role of a scene's buttons, or the default button of
// an alert or prompt (confirm). nullopt for every other key.
enum class KeyMeaning { back, togglePause, confirm };
std::optional<KeyMeaning> meaningOf(const engine::KeyPress& key);

// Routes one key press down the chain.
void routeKey(GameContext& ctx, const engine::KeyPress& key);

// Makes routeKey the engine's key listener.
void installKeyboard(GameContext& ctx);

}  // namespace game
