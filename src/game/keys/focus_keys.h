#pragma once
// Playing without a mouse: the keys that move and press the focus, and the gamepad turned
// into the same keys. The scene showing hears each key first (a level drags its piece by
// the arrows), then the focus: Tab and Shift+Tab, the arrows; Enter and Space press what
// the focus shows. The pad: the D-pad and the left stick are the arrows, A is Enter, B is
// Escape, Start is P, the shoulders are Shift+Tab and Tab, and the right trigger held
// makes the arrows' steps large (as Shift does).
#include <functional>

#include "engine/core/engine.h"
#include "game/kit/game_context.h"

namespace game {

// Two handlers of the keyboard's chain (keyboard.cpp). Ahead of every layer: a key the
// scene showing takes (a level's arrows and lift), and Enter or Space pressing what the
// ring shows (an alert's second button too). Behind them all: Tab and the arrows moving
// the focus, which no layer has a use for.
bool focusKeyAhead(GameContext& ctx, const engine::KeyPress& key);
bool focusKeyBehind(GameContext& ctx, const engine::KeyPress& key);

// Sends the pad's buttons and stick to `routeKey` as keys: a held stick repeats its arrow
// on the game's clock (first after kStickDelayMs, then every kStickRepeatMs).
inline constexpr double kStickDelayMs = 300;
inline constexpr double kStickRepeatMs = 80;
void installPadKeys(engine::Engine& engine, std::function<void(const engine::KeyPress&)> routeKey);

}  // namespace game
