#pragma once
// The words a level file may use for the things the game draws or runs by name: the
// instruction images of a start gate and the hint scenes. A file names only these, so it
// can never make the game load a file or open a scene that is not its own.
#include <string>
#include <vector>

namespace game {

const std::vector<std::string>& gateImageNames();
const std::vector<std::string>& hintSceneNames();

}  // namespace game
