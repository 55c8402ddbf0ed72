/*
 * Closes the stream before cutting its file, so buffered bytes cannot land after the cut.
 */
#include "engine/base/rewindable_output.h"

#include <system_error>

namespace engine {

bool cutBackAndReopen(std::ofstream& out, const std::filesystem::path& path, std::uint64_t bytes) {
    out.close();
    out.clear();
    std::error_code error;
    std::filesystem::resize_file(path, bytes, error);
    if (error) return false;
    // Without app, opening would empty the file.
    out.open(path, std::ios::out | std::ios::app);
    return out.is_open();
}

}  // namespace engine
