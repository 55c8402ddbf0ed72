#pragma once
// The trace: one JSON object per line for each outward effect of the game, each with
// `timeMs` and `event`. Kept in memory for tests and written to a file when one is given.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
public:
    void setClock(std::function<double()> nowMs) { nowMs_ = std::move(nowMs); }
    bool openFile(const std::filesystem::path& path);  // false when it cannot be opened

    // Adds `timeMs` and `event` to `fields` and records it.
    void emit(const std::string& event, nlohmann::json fields = nlohmann::json::object());

    const std::vector<nlohmann::json>& events() const { return events_; }
    std::vector<nlohmann::json> eventsNamed(const std::string& event) const;
    void clear() { events_.clear(); }

    static constexpr std::size_t kMemoryLimit = 200000;  // events kept in memory

private:
    std::function<double()> nowMs_;
    std::vector<nlohmann::json> events_;
    std::ofstream file_;
};

}  // namespace engine
