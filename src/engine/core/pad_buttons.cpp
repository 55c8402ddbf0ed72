/*
 * Holds the fixed list of gamepad button names and checks names against it.
 */
#include "engine/core/pad_buttons.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& padButtonNames() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> names = {"a",  "b",  "x",    "y",      "back",   "start",   "lb",
                                                   "rb", "rt", "rt-off", "dpup", "dpdown", "dpleft", "dpright"};
    return names;
}

bool isPadButtonName(const std::string& name) {
    const auto& names = padButtonNames();
    // The match is exact: "A" is refused.
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace engine
