#pragma once
// What a display tree lists in the state dump (its `objects`), read back as a tree.
#include <nlohmann/json.hpp>

#include "engine/base/json_writer.h"
#include "engine/scene/display.h"

namespace enginetest {

inline nlohmann::json describedObjects(const engine::Group& stage) {
    engine::JsonWriter out;
    out.beginArray();
    stage.describe(out, engine::DrawContext{});
    out.endArray();
    return nlohmann::json::parse(out.text());
}

}  // namespace enginetest
