/*
 * Reads a file or an open descriptor into memory under a byte limit, reporting failure as a value.
 * The path version opens first, checks what it opened, then leaves the reading to the descriptor
 * version, which enforces the limit again. On failure the text stays unset, even if part was read.
 */
#include "engine/base/bounded_read.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

BoundedRead readBoundedDescriptor(int fd, std::size_t maxBytes) {
    BoundedRead result;
    std::string text;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR) continue;
            result.failure = ReadFailure::unreadable;
            return result;
        }
        if (got == 0) break;
        // Tested before appending, so the text never grows past the limit; exactly `maxBytes`
        // bytes still pass.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.failure = ReadFailure::tooLarge;
            return result;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    result.text = std::move(text);
    return result;
}

BoundedRead readBoundedFile(const std::filesystem::path& path, std::size_t maxBytes) {
    BoundedRead result;
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever. A regular
    // file ignores the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist
        // either. ENXIO comes from opening a socket, for example.
        result.failure = errno == ENOENT || errno == ENOTDIR ? ReadFailure::missing
                         : errno == ENXIO                    ? ReadFailure::notRegular
                                                             : ReadFailure::unreadable;
        return result;
    }
    struct stat info {};
    // Asking the descriptor rather than the path describes the very file that will be read, even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.failure = ReadFailure::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result.failure = ReadFailure::notRegular;
    } else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.failure = ReadFailure::tooLarge;
    } else {
        result = readBoundedDescriptor(fd, maxBytes);  // the file may grow while it is read
    }
    ::close(fd);
    return result;
}

std::string describeReadFailure(ReadFailure failure, std::size_t maxBytes) {
    switch (failure) {
        case ReadFailure::none: return "was read";
        case ReadFailure::missing: return "does not exist";
        case ReadFailure::notRegular: return "is not a regular file";
        case ReadFailure::tooLarge: {
            const std::size_t kib = maxBytes / 1024;
            // Whole mebibytes are shown as MiB: 4194304 bytes are 4096 KiB, so "4 MiB", while 1536
            // KiB stays in KiB.
            return kib >= 1024 && kib % 1024 == 0 ? "is larger than " + std::to_string(kib / 1024) + " MiB"
                                                  : "is larger than " + std::to_string(kib) + " KiB";
        }
        case ReadFailure::unreadable: return "cannot be read";
    }
    return "cannot be read";
}

}  // namespace engine
