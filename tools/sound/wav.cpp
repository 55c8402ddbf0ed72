/*
 * Serialises a mono float buffer as a WAV file: a fixed 44-byte header whose sizes come from the
 * sample count, then the samples as 16-bit integers. All numbers go through put16, which writes
 * the low byte first whatever the host's byte order.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace brimble::sound {
namespace {

void put16(std::ofstream& out, std::uint16_t value) {
    const char bytes[] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const Buffer& buffer) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
    out.write("RIFF", 4);
    // Counts everything after this field: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header, then the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float sample : buffer) {
        // Clamping first keeps the result within ±32767, so the narrowing cast cannot wrap.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return static_cast<bool>(out);
}

}  // namespace brimble::sound
