#pragma once
// Web addresses: which ones the game may open or fetch, and text made safe to put in one.
#include <string>

namespace engine {

// Only absolute http:// and https:// addresses pass.
bool isWebUrl(const std::string& url);
// Every byte but letters, digits and "-._~" as %XX.
std::string urlEncode(const std::string& text);

}  // namespace engine
