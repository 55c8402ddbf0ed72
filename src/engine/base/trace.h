#pragma once
// The trace: one JSON object per line for each outward effect of the game, each with
// `timeMs` and `event`. Written to its file, when one is given, as each event happens; only a
// bounded window of the most recent events stays in memory, for tests.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/rewindable_output.h"

namespace engine {

class Trace : public RewindableOutput {
public:
    void setClock(std::function<double()> nowMs) { nowMs_ = std::move(nowMs); }
    bool openFile(const std::filesystem::path& path);  // false when it cannot be opened

    // Adds `timeMs` and `event` to `fields` and records it.
    void emit(const std::string& event, nlohmann::json fields = nlohmann::json::object());

    // The most recent events, at most the memory window's worth (older ones are dropped a
    // quarter of the window at a time).
    const std::vector<nlohmann::json>& events() const { return events_; }
    std::vector<nlohmann::json> eventsNamed(const std::string& event) const;
    void clear() { events_.clear(); }

    // The game keeps a small window, so a run of any length holds no more; a test that
    // reads a whole long run back widens it.
    void setMemoryWindow(std::size_t events) { memoryWindow_ = events < 4 ? 4 : events; }
    std::size_t memoryWindow() const { return memoryWindow_; }
    static constexpr std::size_t kDefaultMemoryWindow = 4096;
    static constexpr std::size_t kTestMemoryWindow = 200000;

    // The trace file's bytes so far (0 without a file), and cutting it back to them.
    std::uint64_t writtenBytes() override;
    void rewindTo(std::uint64_t bytes) override;

private:
    std::function<double()> nowMs_;
    std::vector<nlohmann::json> events_;
    std::size_t memoryWindow_ = kDefaultMemoryWindow;
    std::ofstream file_;
    std::filesystem::path path_;
};

}  // namespace engine
