// A headless script: every line checked before anything runs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "engine/automation/script.h"
#include "game/replay/recording_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and size, so null bytes in the input reach the parser instead of cutting
    // the script short.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::optional<engine::ScriptError> error;
    // The result and the error are both dropped: parsing merely has to return.
    engine::parseScript(in, error, game::recordingHeadCommands());
    return 0;
}
