/*
 * Reads UTF-8 by its lead and continuation bytes. Validation steps through the text with the
 * strict decoder, while counting and dropping look only at the byte class and so rely on
 * well-formed text.
 */
#include "engine/base/utf8.h"

namespace engine {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8CharacterSize(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t size = 0;
    unsigned long lowest = 0;
    unsigned long code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, lowest = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, lowest = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        // lowest is the first code that needs this many bytes, and the mask keeps the lead's
        // payload bits.
        size = 4, lowest = 0x10000, code = lead & 0x07;
    } else {
        return 0;  // a continuation byte, or a lead that starts no character
    }
    if (text.size() < size) return 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (!isContinuation(byte(i))) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // The byte pattern alone is not enough: E0 80 80 decodes to 0, below 0x800, ED A0 80 to the
    // surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return size;
}

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t size = utf8CharacterSize(text);
        if (size == 0) return false;
        text.remove_prefix(size);
    }
    return true;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    // Counts the bytes that start a character: C3 A9 adds 1 for C3 and 0 for A9.
    for (char c : text) count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

void dropLastUtf8Character(std::string& text) {
    while (!text.empty()) {
        // Read before the pop, so the loop ends once the lead byte itself is gone.
        const bool lead = !isContinuation(static_cast<unsigned char>(text.back()));
        text.pop_back();
        if (lead) return;
    }
}

bool hasControlCharacter(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace engine
