#pragma once
// An output file written as a session goes (the trace, a recording). A snapshot of the
// session notes how far each was written; going back to the snapshot cuts each back there,
// so that it goes on as the snapshotted session would have written it.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace engine {

class RewindableOutput {
public:
    virtual ~RewindableOutput() = default;
    // The bytes written to the file so far, everything waiting flushed first.
    virtual std::uint64_t writtenBytes() = 0;
    // Cuts the file back to `bytes` and writes on from there.
    virtual void rewindTo(std::uint64_t bytes) = 0;
};

// Closes `out`, cuts `path` to `bytes` and opens it again to write at its end. False when
// the file cannot be cut or opened again (then `out` is closed).
bool cutBackAndReopen(std::ofstream& out, const std::filesystem::path& path, std::uint64_t bytes);

}  // namespace engine
