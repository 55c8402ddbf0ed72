#pragma once
// Standard input for the live mode, read from its file descriptor through a buffer of our
// own, so that the bytes read ahead of the line being carried out can be handed over to a
// restored snapshot (which goes on reading where this session stopped).
#include <streambuf>
#include <string>
#include <vector>

namespace engine {

class DescriptorInput : public std::streambuf {
public:
    explicit DescriptorInput(int fd) : fd_(fd), buffer_(kBufferBytes) { setg(buffer_.data(), buffer_.data(), buffer_.data()); }

    // The bytes read but not yet taken, which leave the buffer.
    std::string takePending();
    // Puts `bytes` in the buffer in place of what it held: they are read first.
    void setPending(const std::string& bytes);

protected:
    int_type underflow() override;

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    int fd_;
    std::vector<char> buffer_;
};

}  // namespace engine
