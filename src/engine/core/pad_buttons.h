#pragma once
// The gamepad's buttons as the engine posts them and the script writes them: "a", "b",
// "x", "y", "back", "start", "lb", "rb", "dpup", "dpdown", "dpleft", "dpright", and the
// right trigger pulled ("rt") or let go ("rt-off").
#include <string>
#include <vector>

namespace engine {

const std::vector<std::string>& padButtonNames();
bool isPadButtonName(const std::string& name);

}  // namespace engine
