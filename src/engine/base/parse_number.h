#pragma once
// Strict number parsing for the command line and the script: the whole text or nothing.
// No space before or after, no hexadecimal, the same in every locale ('.' is the decimal
// point). On failure `out` is left as it was.
#include <cstdint>
#include <string>

namespace engine {

// A whole number of at most 20 digits that fits 64 bits, nothing else (no sign).
bool parseUnsigned(const std::string& text, std::uint64_t& out);
// A finite decimal number, the whole text: an optional sign, digits with an optional
// '.', an optional exponent ("-2.5", "+3", ".5", "1e3").
bool parseNumber(const std::string& text, double& out);

}  // namespace engine
