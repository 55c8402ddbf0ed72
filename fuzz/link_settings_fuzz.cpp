// The link settings file given by --settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/kit/link_settings.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    game::loadLinkSettings(brimble_fuzz::writeScratch("links.json", data, size), &error);
    return 0;
}
