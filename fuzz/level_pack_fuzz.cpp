// A level pack file, as dropped on the window or given to --import and --check-level:
// whatever it holds, reading it gives a pack or faults, and a pack that reads writes back
// to text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/levels/pack_file.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::PackRead read = game::readPackFile(brimble_fuzz::writeScratch("pack.json", data, size));
    if (read.pack.has_value() != read.faults.empty()) std::abort();  // a pack exactly when there is no fault
    if (read.pack) {
        const std::string text = game::writePackText(*read.pack);
        game::PackRead again = game::parsePackText(text);
        if (!again.pack || game::writePackText(*again.pack) != text) std::abort();
    }
    return 0;
}
