#pragma once
// A value that may be absent, as the state dump shows it: the value, or null.
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {

template <typename T>
nlohmann::json orNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace engine
