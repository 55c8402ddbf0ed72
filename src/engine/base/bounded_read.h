#pragma once
// The one way the game reads a whole file: only a regular file (a FIFO, a device or a
// directory in its place never blocks the game or feeds it without end), and never more
// than a limit the caller suits to what the file holds.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The largest script (or recording) the automation reads.
inline constexpr std::size_t kScriptFileLimit = 4 * 1024 * 1024;

enum class ReadFailure { none, missing, notRegular, tooLarge, unreadable };

struct BoundedRead {
    std::optional<std::string> text;  // the whole file, when it was read
    ReadFailure failure = ReadFailure::none;
};

// Reads the file at `path` (following symlinks) when it is a regular file of at most
// `maxBytes` bytes.
BoundedRead readBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);
// Reads an open descriptor (standard input) to its end, at most `maxBytes` bytes.
BoundedRead readBoundedDescriptor(int fd, std::size_t maxBytes);

// "is not a regular file", "is larger than 4 MiB", ... for a message after the file's name.
std::string describeReadFailure(ReadFailure failure, std::size_t maxBytes);

}  // namespace engine
