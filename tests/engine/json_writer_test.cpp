// The streaming writer of the state dump writes what a tree of the same values writes with
// dump(indent, ' ', false, replace): the same escapes, numbers, key order and layout.
#include "engine/base/json_writer.h"


#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/json_or_null.h"

namespace {

using engine::JsonWriter;
using nlohmann::json;

std::string treeText(const json& tree, int indent) {
    return tree.dump(indent, ' ', false, json::error_handler_t::replace);
}

template <typename T>
json treeOf(const T& value) {
    return json(value);
}
template <typename T>
json treeOf(const std::optional<T>& value) {
    return engine::orNull(value);
}

template <typename T>
void expectLikeTheTree(const T& value, const std::string& label) {
    for (int indent : {-1, 2}) {
        JsonWriter out(indent);
        out.value(value);
        EXPECT_EQ(out.text(), treeText(treeOf(value), indent)) << label << " at indent " << indent;
    }
}

TEST(JsonWriter, StringsEscapeAndReplaceAsTheTreeDoes) {
    const std::vector<std::string> strings = {
        "",
        "plain words",
        "quote \" and backslash \\",
        "\b\f\n\r\t",
        std::string("nul \0 inside", 12),
        "\x01\x1f and \x7f",
        "slash / stays",
        "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb2",  // two-, three- and four-byte UTF-8
        "lone \xff byte",
        "cut short \xc3",
        "cut short \xe2\x82",
        "overlong \xc0\xaf slash",
        "surrogate \xed\xa0\x80 half",
        "\x80\x80\x80 continuation bytes only",
        "mixed \xc3\xa9\xff\" end",
    };
    for (const std::string& s : strings) expectLikeTheTree(s, "string \"" + s + "\"");
}

TEST(JsonWriter, NumbersAreWrittenAsTheTreeWritesThem) {
    const std::vector<double> doubles = {
        0.0, -0.0, 1.0, -1.0, 160.0, -240.0, 999999999999999.0, 1e15 - 1, 1e15, -1e15, 123456789.0, 0.1, 1.0 / 3.0, 2.5, 100.0, 1e15, 1e16, 1e17, 1.5e-5, 1e-4, 1e-5, 1e-7,
        1e21, 1e22, 123456789012345680.0, 1e300, -1e-300, 5e-324, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), 16.666666666666668, 1000.0 / 60.0 * 7,
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (double d : doubles) expectLikeTheTree(d, "double " + std::to_string(d));
    // A float goes through the double it widens to, as in the tree.
    const std::vector<float> floats = {0.1f, 1.0f / 3.0f, 160.5f, -0.0f, 3.4e38f, 1e-45f,
                                       std::numeric_limits<float>::quiet_NaN(),
                                       std::numeric_limits<float>::infinity()};
    for (float f : floats) expectLikeTheTree(f, "float " + std::to_string(f));
    expectLikeTheTree(0, "int 0");
    expectLikeTheTree(-1, "int -1");
    expectLikeTheTree(std::numeric_limits<std::int64_t>::min(), "int64 min");
    expectLikeTheTree(std::numeric_limits<std::int64_t>::max(), "int64 max");
    expectLikeTheTree(std::numeric_limits<std::uint64_t>::max(), "uint64 max");
    expectLikeTheTree(std::size_t{42}, "size_t");
    expectLikeTheTree(true, "true");
    expectLikeTheTree(false, "false");
    expectLikeTheTree(std::optional<int>{}, "no int");
    expectLikeTheTree(std::optional<double>{2.0}, "some double");
    expectLikeTheTree(std::vector<std::string>{"a", "b"}, "strings");
    expectLikeTheTree(std::vector<std::string>{}, "no strings");
}

struct StructureCase {
    const char* name;
    std::function<void(JsonWriter&)> write;
    json expected;
};

TEST(JsonWriter, ContainersKeysAndLayoutAsTheTreeHasThem) {
    const std::vector<StructureCase> cases = {
        {"empty object", [](JsonWriter& w) { w.beginObject().endObject(); }, json::object()},
        {"empty array", [](JsonWriter& w) { w.beginArray().endArray(); }, json::array()},
        {"keys in order", [](JsonWriter& w) { w.beginObject().field("a", 1).field("b", "two").endObject(); },
         json{{"a", 1}, {"b", "two"}}},
        {"keys out of order are sorted",
         [](JsonWriter& w) { w.beginObject().field("y", 1).field("x", 2.5).field("alpha", true).endObject(); },
         json{{"y", 1}, {"x", 2.5}, {"alpha", true}}},
        {"a key written twice keeps its last value",
         [](JsonWriter& w) { w.beginObject().field("b", 1).field("a", 2).field("b", 3).endObject(); },
         json{{"a", 2}, {"b", 3}}},
        {"a repeated key in order keeps its last value",
         [](JsonWriter& w) { w.beginObject().field("a", 1).field("a", "again").endObject(); },
         json{{"a", "again"}}},
        {"keys sort bytewise: capitals first, prefixes first",
         [](JsonWriter& w) {
             w.beginObject().field("x0", 1).field("x", 2).field("Z", 3).field("colorFlag", 4).field("collisionFlag", 5);
             w.endObject();
         },
         json{{"x0", 1}, {"x", 2}, {"Z", 3}, {"colorFlag", 4}, {"collisionFlag", 5}}},
        {"nested containers, empty ones inside",
         [](JsonWriter& w) {
             w.beginObject().key("list").beginArray().value(1).beginArray().endArray().beginObject().endObject();
             w.beginObject().field("k", nullptr == nullptr).endObject().endArray();
             w.key("inner").beginObject().key("deeper").beginArray().value(0.5).endArray().endObject();
             w.nullField("nothing").endObject();
         },
         json{{"list", {1, json::array(), json::object(), {{"k", true}}}},
              {"inner", {{"deeper", {0.5}}}},
              {"nothing", nullptr}}},
        {"objects out of order inside an array and an object out of order around them",
         [](JsonWriter& w) {
             w.beginObject().key("pieces").beginArray();
             for (int i = 0; i < 3; ++i) w.beginObject().field("y", i).field("image", "p.png").field("x", -i).endObject();
             w.endArray().field("number", 7).field("clock", "0:42").endObject();
         },
         json{{"pieces",
               {{{"y", 0}, {"image", "p.png"}, {"x", 0}},
                {{"y", 1}, {"image", "p.png"}, {"x", -1}},
                {{"y", 2}, {"image", "p.png"}, {"x", -2}}}},
              {"number", 7},
              {"clock", "0:42"}}},
        {"keys that need escaping",
         [](JsonWriter& w) { w.beginObject().field("tab\there", 1).field("quote\"", 2).endObject(); },
         json{{"tab\there", 1}, {"quote\"", 2}}},
        {"a rewind takes back an object for a null",
         [](JsonWriter& w) {
             w.beginObject().field("a", 1);
             const JsonWriter::Mark mark = w.mark();
             w.key("special").beginObject().endObject();
             w.rewind(mark);
             w.nullField("special").field("b", 2).endObject();
         },
         json{{"a", 1}, {"special", nullptr}, {"b", 2}}},
        {"a rewind takes back keys out of order",
         [](JsonWriter& w) {
             w.beginObject().field("m", 1);
             const JsonWriter::Mark mark = w.mark();
             w.field("a", 2);
             w.rewind(mark);
             w.field("z", 3).endObject();
         },
         json{{"m", 1}, {"z", 3}}},
    };
    for (const StructureCase& c : cases) {
        for (int indent : {-1, 0, 2, 4}) {
            JsonWriter out(indent);
            c.write(out);
            EXPECT_EQ(out.text(), treeText(c.expected, indent)) << c.name << " at indent " << indent;
        }
    }
}

TEST(JsonWriter, RefusesWhatIsNoJson) {
    const std::vector<std::pair<const char*, std::function<void(JsonWriter&)>>> misuses = {
        {"a value in an object without its key", [](JsonWriter& w) { w.beginObject().value(1); }},
        {"a key in an array", [](JsonWriter& w) { w.beginArray().key("a"); }},
        {"a key at the top", [](JsonWriter& w) { w.key("a"); }},
        {"two keys in a row", [](JsonWriter& w) { w.beginObject().key("a").key("b"); }},
        {"an object closed after a key", [](JsonWriter& w) { w.beginObject().key("a").endObject(); }},
        {"an array closed as an object", [](JsonWriter& w) { w.beginArray().endObject(); }},
        {"an object closed as an array", [](JsonWriter& w) { w.beginObject().endArray(); }},
        {"a close with nothing open", [](JsonWriter& w) { w.endArray(); }},
    };
    for (const auto& [name, misuse] : misuses) {
        JsonWriter out;
        EXPECT_THROW(misuse(out), std::logic_error) << name;
    }
}

TEST(JsonWriter, StartsAgainWhenCleared) {
    JsonWriter out(-1);
    out.beginObject().field("b", 1).key("open").beginArray();
    out.clear();
    out.beginObject().field("z", 1).field("a", 2).endObject();
    EXPECT_EQ(out.text(), R"({"a":2,"z":1})");
}

}  // namespace
