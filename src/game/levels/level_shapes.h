#pragma once
// The fixed outlines a level file names by a word or a width: the four bases and the two
// turning bars. A file chooses among them; it never draws an outline of its own, so every
// base matches its image.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace game {

// The base widths a level may have: 260, 210, 140 and 70.
const std::vector<float>& baseWidths();
// The base's outline for one of those widths; empty for any other.
std::vector<engine::Vec2> baseOutlineForWidth(float width);

// The turning bar named "wide" or "narrow"; nullopt for another name.
struct ObstacleBar;
std::optional<ObstacleBar> obstacleBarNamed(const std::string& name);
const std::vector<std::string>& obstacleBarNames();

}  // namespace game
