#include "engine/base/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A byte a JSON string cannot hold as it is, or one that starts a sequence to check.
bool needsCare(unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c >= 0x80; }

// Whether key `a` sorts before key `b`, byte by byte as the tree's keys sort. Keys are
// short: a plain loop beats a call to memcmp.
bool sortsBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    return a.size() < b.size();
}

// Room for a whole dump and its objects' keys, so that writing one allocates once.
constexpr std::size_t kTextRoom = 16384, kMemberRoom = 128, kFrameRoom = 16;

}  // namespace

JsonWriter::JsonWriter(int indent) : indent_(indent) {
    text_.reserve(kTextRoom);
    members_.reserve(kMemberRoom);
    frames_.reserve(kFrameRoom);
}

void JsonWriter::clear() {
    text_.clear();
    frames_.clear();
    members_.clear();
    afterKey_ = false;
}

void JsonWriter::newline(std::size_t depth) {
    if (indent_ < 0) return;
    text_.push_back('\n');
    text_.append(depth * static_cast<std::size_t>(indent_), ' ');
}

void JsonWriter::beforeValue() {
    if (frames_.empty()) return;
    Frame& top = frames_.back();
    if (top.object) {
        if (!afterKey_) throw std::logic_error("JsonWriter: a value in an object needs its key first");
        afterKey_ = false;
        return;
    }
    if (!top.empty) text_.push_back(',');
    top.empty = false;
    newline(frames_.size());
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (frames_.empty() || !frames_.back().object || afterKey_) {
        throw std::logic_error("JsonWriter: a key belongs in an object, before its value");
    }
    Frame& top = frames_.back();
    if (!top.empty) text_.push_back(',');
    top.empty = false;
    Member member{text_.size(), 0, 0};
    newline(frames_.size());
    text_.push_back('"');
    member.keyStart = text_.size();
    writeEscaped(name);
    member.keyLength = text_.size() - member.keyStart;
    text_.push_back('"');
    text_.push_back(':');
    if (indent_ >= 0) text_.push_back(' ');
    if (members_.size() > top.firstMember && !sortsBefore(keyOf(members_.back()), keyOf(member))) top.inOrder = false;
    members_.push_back(member);
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    text_.push_back('{');
    frames_.push_back(Frame{true, true, true, members_.size()});
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    text_.push_back('[');
    frames_.push_back(Frame{false, true, true, members_.size()});
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    if (frames_.empty() || !frames_.back().object || afterKey_) {
        throw std::logic_error("JsonWriter: no object to close here");
    }
    const Frame frame = frames_.back();
    if (!frame.inOrder) putMembersInOrder(frame);
    members_.resize(frame.firstMember);
    frames_.pop_back();
    if (!frame.empty) newline(frames_.size());
    text_.push_back('}');
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    if (frames_.empty() || frames_.back().object) throw std::logic_error("JsonWriter: no array to close here");
    const bool empty = frames_.back().empty;
    frames_.pop_back();
    if (!empty) newline(frames_.size());
    text_.push_back(']');
    return *this;
}

// Each member's text runs from its start to the comma before the next one (the last one's
// to the end). They are sorted by key, keeping the written order of equal keys, and of
// equal keys only the last is kept, as a tree's object would hold it.
void JsonWriter::putMembersInOrder(const Frame& frame) {
    const std::size_t first = frame.firstMember, count = members_.size() - first;
    auto segmentEnd = [&](std::size_t i) { return i + 1 < count ? members_[first + i + 1].start - 1 : text_.size(); };
    order_.resize(count);
    for (std::size_t i = 0; i < count; ++i) order_[i] = i;
    // An insertion sort: stable, no allocation, and quick on the few members of an object.
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t moving = order_[i];
        std::size_t j = i;
        for (; j > 0 && sortsBefore(keyOf(members_[first + moving]), keyOf(members_[first + order_[j - 1]])); --j) {
            order_[j] = order_[j - 1];
        }
        order_[j] = moving;
    }
    scratch_.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order_[k];
        if (k + 1 < count && keyOf(members_[first + order_[k + 1]]) == keyOf(members_[first + i])) continue;
        if (!scratch_.empty()) scratch_.push_back(',');
        const std::size_t start = members_[first + i].start;
        scratch_.append(text_, start, segmentEnd(i) - start);
    }
    const std::size_t from = members_[first].start;
    text_.replace(from, text_.size() - from, scratch_);
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    text_.append("null");
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    beforeValue();
    text_.append(b ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
    beforeValue();
    text_.push_back('"');
    writeEscaped(s);
    text_.push_back('"');
    return *this;
}

// Plain text goes as it is; anything to escape, or any byte past ASCII (whose UTF-8 must be
// checked, and replaced where it is broken), goes through the tree's own serialiser, so
// that every such case is written exactly as it was.
void JsonWriter::writeEscaped(std::string_view s) {
    if (std::none_of(s.begin(), s.end(), [](char c) { return needsCare(static_cast<unsigned char>(c)); })) {
        text_.append(s);
        return;
    }
    const std::string quoted =
        nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text_.append(quoted, 1, quoted.size() - 2);
}

JsonWriter& JsonWriter::value(double d) {
    beforeValue();
    if (!std::isfinite(d)) {
        text_.append("null");
        return *this;
    }
    char buffer[64];
    // A whole number below 10^15 (most of the dump's places, sizes, angles and opacities) is
    // its digits and ".0", as the shortest form gives it; zero keeps its sign that way too.
    if (std::abs(d) < 1e15 && d == std::trunc(d) && !(d == 0 && std::signbit(d))) {
        const auto whole = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(d));
        text_.append(buffer, static_cast<std::size_t>(whole.ptr - buffer));
        text_.append(".0");
        return *this;
    }
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, d);
    text_.append(buffer, static_cast<std::size_t>(end - buffer));
    return *this;
}

JsonWriter& JsonWriter::signedInteger(long long i) {
    beforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
    text_.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
    return *this;
}

JsonWriter& JsonWriter::unsignedInteger(unsigned long long u) {
    beforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, u);
    text_.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
    return *this;
}

JsonWriter::Mark JsonWriter::mark() const {
    const bool hasFrame = !frames_.empty();
    return Mark{text_.size(), frames_.size(), members_.size(), hasFrame && frames_.back().empty,
                hasFrame && frames_.back().inOrder, afterKey_};
}

void JsonWriter::rewind(const Mark& mark) {
    if (frames_.size() != mark.frames) throw std::logic_error("JsonWriter: a rewind to another depth");
    text_.resize(mark.textSize);
    members_.resize(mark.members);
    if (!frames_.empty()) {
        frames_.back().empty = mark.frameEmpty;
        frames_.back().inOrder = mark.frameInOrder;
    }
    afterKey_ = mark.afterKey;
}

}  // namespace engine
