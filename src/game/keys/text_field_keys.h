#pragma once
// The keys of a text field that edits, a handler of the keyboard's chain (keyboard.cpp):
// while a field edits and no alert is open, every key goes to it and to nothing else, so
// Backspace takes off a character instead of going back, Escape gives back the old text
// instead of leaving the screen, and a letter (its typed text comes apart from its key)
// means nothing to any shortcut. Return and Enter (the pad's A) confirm, Escape (the pad's
// B) cancels, Backspace (held, it repeats) takes off the last character, Right and Left
// (the pad's D-pad) put the field's next or previous offered text in it.
#include "engine/platform/keys.h"
#include "game/kit/game_context.h"

namespace game {

bool keyIntoEditingField(GameContext& ctx, const engine::KeyPress& key);

}  // namespace game
