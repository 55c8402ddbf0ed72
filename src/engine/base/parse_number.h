#pragma once
// Strict number parsing for the command line and the script: the whole text or nothing.
#include <cstdint>
#include <string>

namespace engine {

// A whole number of at most 20 digits, nothing else.
bool parseUnsigned(const std::string& text, std::uint64_t& out);
// A finite decimal number, the whole text.
bool parseNumber(const std::string& text, double& out);

}  // namespace engine
