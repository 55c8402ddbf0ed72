#include "engine/scene/view_fields.h"

#include <nlohmann/json.hpp>

namespace engine {

void writeViewFields(nlohmann::json& j, const ViewFields& fields) {
    j["x"] = fields.x;
    j["y"] = fields.y;
    j["width"] = fields.width;
    j["height"] = fields.height;
    j["angle"] = fields.angle;
    j["alpha"] = fields.alpha;
}

}  // namespace engine
