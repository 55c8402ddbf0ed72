#include "engine/scene/view_fields.h"

#include <nlohmann/json.hpp>

#include "engine/scene/display.h"

namespace engine {

ViewFields ownViewFields(const DisplayObject& object) {
    return {object.x, object.y, object.width, object.height, object.rotation, object.alpha};
}

void writeViewFields(nlohmann::json& j, const ViewFields& fields) {
    j["x"] = fields.x;
    j["y"] = fields.y;
    j["width"] = fields.width;
    j["height"] = fields.height;
    j["angle"] = fields.angle;
    j["alpha"] = fields.alpha;
}

}  // namespace engine
