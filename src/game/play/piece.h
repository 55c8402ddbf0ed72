#pragma once
// A piece: one shape image in play with the fields the level scene sets on it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "engine/scene/physics.h"
#include "engine/base/timers.h"

namespace game {

struct Piece {
    engine::ImagePtr view;              // the shape's image on the stage
    engine::BodyId body = engine::kNoBody;  // from the drop on

    std::string image;                  // shape key, "1" .. "8", "n1" .. "n5"
    int notMadePhysicsFlag = 1;
    std::optional<std::string> myName;  // "shape" from the first touch; none when never touched
    bool isFocus = false;
    float x0 = 0, y0 = 0;
    float storingY = 0;
    std::optional<int> collisionFlag;       // unset until the drop
    std::optional<int> countingHeightFlag;  // unset until the drop
    std::optional<float> storeY;            // none until it lands
    std::optional<int> colorFlag;           // blue-square mark
    bool isSensor = false;
};

using PiecePtr = std::shared_ptr<Piece>;
using PieceList = std::vector<PiecePtr>;

}  // namespace game
