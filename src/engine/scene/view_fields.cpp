/*
 * Writes the six values through chained calls, in alphabetical order of their keys, whatever the
 * struct's own order.
 */
#include "engine/scene/view_fields.h"

#include "engine/base/json_writer.h"

namespace engine {

void writeViewFields(JsonWriter& out, const ViewFields& fields) {
    out.field("alpha", fields.alpha).field("angle", fields.angle).field("height", fields.height);
    out.field("width", fields.width).field("x", fields.x).field("y", fields.y);
}

}  // namespace engine
