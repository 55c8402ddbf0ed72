/*
 * A stream buffer over read() whose unread bytes can be taken out and put back, so that reading
 * can go on elsewhere without a gap.
 */
#include "engine/automation/descriptor_input.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace engine {

std::string DescriptorInput::takePending() {
    std::string pending(gptr(), egptr());
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return pending;
}

void DescriptorInput::setPending(const std::string& bytes) {
    // The buffer only grows here. setg comes after the resize, which can move the storage its
    // pointers refer to.
    if (bytes.size() > buffer_.size()) buffer_.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer_.begin());
    setg(buffer_.data(), buffer_.data(), buffer_.data() + bytes.size());
}

DescriptorInput::int_type DescriptorInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (buffer_.size() < kBufferBytes) buffer_.resize(kBufferBytes);
    ssize_t n = 0;
    // A signal that interrupts the read is not the end of the input.
    do {
        n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

}  // namespace engine
