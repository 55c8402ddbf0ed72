#pragma once
// What the game is called where the system sees it.
namespace game {

// Its directories ($XDG_DATA_HOME/brimble, $TMPDIR/brimble-<uid>, share/brimble/assets) and
// the variable that points at its assets (BRIMBLE_ASSETS).
inline constexpr const char* kAppName = "brimble";
// The window's title and the name its web requests go by.
inline constexpr const char* kAppTitle = "Brimble";

}  // namespace game
