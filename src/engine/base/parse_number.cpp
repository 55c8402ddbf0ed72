#include "engine/base/parse_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

// Whether `text` is read to its very end as one T, with nothing before or after it.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    T value{};
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return false;
    out = value;
    return true;
}

}  // namespace

bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return parseWhole(text, out);
}

bool parseNumber(const std::string& text, double& out) {
    // A leading '+' is a number's own sign; from_chars takes only '-'.
    const bool plus = !text.empty() && text.front() == '+';
    const std::string rest = plus ? text.substr(1) : text;
    if (rest.empty() || (plus && rest.front() == '-')) return false;
    double value = 0;
    if (!parseWhole(rest, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace engine
