#pragma once
// Where every level lays its base: centred across the field, its middle this far above the
// field's bottom edge, at the level's width and this height. The level scene builds it
// there; the level editor's picture of the field draws it there.
namespace game {

inline constexpr float kBaseHeight = 20;
inline constexpr float kBaseOffsetFromBottom = 58;

}  // namespace game
