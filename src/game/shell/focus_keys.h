#pragma once
// Playing without a mouse: the keys that move and press the focus, and the gamepad turned
// into the same keys. The scene showing hears each key first (a level drags its piece by
// the arrows), then the focus: Tab and Shift+Tab, the arrows; Enter and Space press what
// the focus shows. The pad: the D-pad and the left stick are the arrows, A is Enter, B is
// Escape, Start is P, the shoulders are Shift+Tab and Tab, and the right trigger held
// makes the arrows' steps large (as Shift does).
#include <functional>

#include "engine/engine.h"

namespace game {

// A key for the scene and the focus: true when one of them used it.
bool handleFocusKey(engine::Engine& engine, const engine::KeyPress& key);

// Sends the pad's buttons and stick to `routeKey` as keys: a held stick repeats its arrow
// on the game's clock (first after kStickDelayMs, then every kStickRepeatMs).
inline constexpr double kStickDelayMs = 300;
inline constexpr double kStickRepeatMs = 80;
void installPadKeys(engine::Engine& engine, std::function<void(const engine::KeyPress&)> routeKey);

}  // namespace game
