#include "game/storage/lenient_json.h"

#include <string>
#include <vector>

namespace game {

namespace {

using nlohmann::json;

// Saved values are a few levels deep. Far deeper text is hostile or broken, and encoding
// it again would recurse that deep, so it counts as a fault at that point.
constexpr std::size_t kMaxDepth = 64;

// Builds the value event by event, remembering which top-level member is being read, so
// that a fault can drop the one member it cut short and keep the others.
class SalvagingBuilder {
public:
    bool null() { return put(json(nullptr)); }
    bool boolean(bool value) { return put(json(value)); }
    bool number_integer(json::number_integer_t value) { return put(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return put(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(json(value)); }
    bool string(json::string_t& value) { return put(json(value)); }
    bool binary(json::binary_t& value) { return put(json(json::binary_t(value))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& name) {
        pendingKey_ = name;
        if (open_.size() == 1) {
            topKey_ = name;
            topMemberOpen_ = true;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    LenientJson finish(bool complete) {
        if (complete) return {std::move(root_), true};
        if (!root_.is_object()) return {json(), false};
        if (topMemberOpen_) root_.erase(topKey_);
        return {std::move(root_), false};
    }

private:
    json* place(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        json& slot = parent[pendingKey_];
        slot = std::move(value);
        return &slot;
    }
    bool put(json value) {
        place(std::move(value));
        if (open_.size() == 1) topMemberOpen_ = false;
        return true;
    }
    bool open(json container) {
        if (open_.size() >= kMaxDepth) return false;
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        if (open_.size() == 1) topMemberOpen_ = false;
        return true;
    }

    json root_;
    std::vector<json*> open_;  // the containers being filled, outermost first
    std::string pendingKey_;
    std::string topKey_;
    bool topMemberOpen_ = false;
};

}  // namespace

LenientJson decodeLenient(std::string_view text) {
    SalvagingBuilder builder;
    const bool complete = json::sax_parse(text, &builder);
    return builder.finish(complete);
}

}  // namespace game
