#include "engine/base/trace.h"

namespace engine {

bool Trace::openFile(const std::filesystem::path& path) {
    file_.close();
    file_.clear();
    file_.open(path, std::ios::out | std::ios::trunc);
    path_ = path;
    return file_.is_open();
}

std::uint64_t Trace::writtenBytes() {
    if (!file_.is_open()) return 0;
    file_.flush();
    const auto at = file_.tellp();
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

void Trace::rewindTo(std::uint64_t bytes) {
    if (file_.is_open()) cutBackAndReopen(file_, path_, bytes);
}

void Trace::emit(const std::string& event, nlohmann::json fields) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    fields["timeMs"] = nowMs_ ? nowMs_() : 0.0;
    fields["event"] = event;
    if (file_.is_open()) {
        // Text from outside (a feed, a file name) may not be UTF-8: never let it stop the game.
        file_ << fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        file_.flush();  // a crash or a killed window still leaves the trace so far
    }
    // Only the recent past stays in memory; the file has it all.
    if (events_.size() >= memoryWindow_) {
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(memoryWindow_ / 4));
    }
    events_.push_back(std::move(fields));
}

std::vector<nlohmann::json> Trace::eventsNamed(const std::string& event) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events_) {
        if (e.value("event", "") == event) out.push_back(e);
    }
    return out;
}

}  // namespace engine
