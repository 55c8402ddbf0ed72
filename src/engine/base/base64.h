#pragma once
// Base64 (the standard alphabet, with padding): a recording's copy of a file that is not text.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string base64Encode(std::string_view data);
// Nothing when `text` is not base64.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine
