#pragma once
// Writes JSON text as it goes, without building a tree: the state dump's writer. The text
// is the one nlohmann::json's dump(indent, ' ', false, replace) gives for the same values:
// an object's keys sorted (a key written twice keeps its last value), floats in the
// shortest form that reads back the same double, NaN and infinities as null, strings
// escaped the same way with invalid UTF-8 replaced by U+FFFD. Keys written in sorted order
// cost nothing more; an object whose keys came in another order is put in order when it
// closes (its members' texts are moved, which costs more on a hot path).
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
public:
    // indent: spaces per level, as dump(indent); -1 writes it all on one line.
    explicit JsonWriter(int indent = 2);

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The next value's key, in the open object.
    JsonWriter& key(std::string_view name);

    JsonWriter& null();
    JsonWriter& value(bool b);
    JsonWriter& value(std::string_view s);
    JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(double d);
    JsonWriter& value(float f) { return value(static_cast<double>(f)); }
    template <std::signed_integral T>
    JsonWriter& value(T i) { return signedInteger(static_cast<long long>(i)); }
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    JsonWriter& value(T u) { return unsignedInteger(static_cast<unsigned long long>(u)); }
    // A value that may be absent: the value, or null.
    template <typename T>
    JsonWriter& value(const std::optional<T>& maybe) { return maybe ? value(*maybe) : null(); }
    template <typename T>
    JsonWriter& value(const std::vector<T>& items) {
        beginArray();
        for (const T& item : items) value(item);
        return endArray();
    }

    // key(name) then value(v).
    template <typename T>
    JsonWriter& field(std::string_view name, const T& v) { key(name); return value(v); }
    JsonWriter& nullField(std::string_view name) { key(name); return null(); }

    // A place to come back to (at the same depth): rewind drops what was written since.
    struct Mark {
        std::size_t textSize, frames, members;
        bool frameEmpty, frameInOrder, afterKey;
    };
    Mark mark() const;
    void rewind(const Mark& mark);

    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }
    void clear();

private:
    struct Frame {
        bool object;
        bool empty = true;
        bool inOrder = true;        // every key so far came after the one before
        std::size_t firstMember;    // its first entry in members_
    };
    // Where a member of an open object starts (after the comma before it) and its key,
    // as written between the quotes.
    struct Member {
        std::size_t start, keyStart, keyLength;
    };

    void beforeValue();
    void newline(std::size_t depth);
    JsonWriter& signedInteger(long long i);
    JsonWriter& unsignedInteger(unsigned long long u);
    void writeEscaped(std::string_view s);
    void putMembersInOrder(const Frame& frame);
    std::string_view keyOf(const Member& m) const { return {text_.data() + m.keyStart, m.keyLength}; }

    int indent_;
    std::string text_;
    std::vector<Frame> frames_;
    std::vector<Member> members_;
    bool afterKey_ = false;
    std::string scratch_;  // reused when an object is put in order
    std::vector<std::size_t> order_;
};

}  // namespace engine
