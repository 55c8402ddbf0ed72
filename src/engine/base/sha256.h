#pragma once
// SHA-256 of a text, as lower-case hexadecimal: the digest a recording ends with, the same
// as `sha256sum` gives for the state file.
#include <string>
#include <string_view>

namespace engine {

std::string sha256Hex(std::string_view data);

}  // namespace engine
