/*
 * Turns pack text into a LevelPack and back. readPackFile hands a file's text to parsePackText,
 * which stops at once on deep nesting, bad JSON or an unusable format number. Past that point it
 * carries on after a bad field, so one read can report several faults. The pack is handed over
 * only if the fault list is still empty at the end, so callers must test it before use.
 */
#include "game/levels/pack_file.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/base/bounded_read.h"
#include "game/levels/field_reader.h"
#include "game/levels/level_json.h"

namespace game {
namespace {

using nlohmann::json;

// The outermost object counts as 1, the list of levels as 2 and a level in it as 3.
constexpr int kDeepestNesting = 16;
constexpr std::size_t kLongestPackText = 40;

// True when brackets outside strings nest deeper than `deepest` (such a file is no pack,
// and the parser is spared it).
bool nestsDeeperThan(std::string_view text, int deepest) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Level 0 with an empty field name stands for the file as a whole; the pack stays unset.
PackRead fileFault(std::string what) {
    PackRead read;
    read.faults.push_back({0, "", std::move(what)});
    return read;
}

}  // namespace

bool isPackId(std::string_view id) {
    if (id.empty() || id.size() > kLongestPackText) return false;
    for (char c : id) {
        // Plain range tests do not depend on the locale, and the bytes of an accented UTF-8 letter
        // fail them.
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!fits) return false;
    }
    return true;
}

PackRead parsePackText(std::string_view text) {
    if (nestsDeeperThan(text, kDeepestNesting)) return fileFault("is no level pack: it nests deeper than " + std::to_string(kDeepestNesting));
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value, tested
    // next.
    const json value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return fileFault("is no level pack: it is not JSON");
    if (!value.is_object()) return fileFault("is no level pack: it is not a JSON object");

    PackRead read;
    // An alias into the result: faults found here and by readLevelJson join one list, in the order
    // found.
    LevelFaults& faults = read.faults;
    FieldReader fields(value, 0, "", faults);
    auto format = fields.whole("format", 1, 1000000);
    if (!format) return read;
    // Checked before the other fields, so a newer pack gets this one fault and not a string of
    // misleading ones about fields this game does not know.
    if (*format > kLevelFormatVersion) {
        faults.push_back({0, "format", "is version " + std::to_string(*format) + ", newer than this game reads (" +
                                           std::to_string(kLevelFormatVersion) + "): a newer game is needed"});
        return read;
    }
    LevelPack pack;
    pack.format = static_cast<int>(*format);
    if (auto id = fields.text("id", kLongestPackText)) {
        if (isPackId(*id)) pack.id = *id;
        else fields.fault("id", "must be letters, digits, '-' and '_' only");
    }
    pack.name = fields.text("name", kLongestPackText).value_or("");
    pack.author = fields.text("author", kLongestPackText, "", true).value_or("");
    const json* levels = fields.member("levels");
    if (!levels) {
        fields.fault("levels", "is missing");
    } else if (!levels->is_array() || levels->empty() || levels->size() > kMostLevelsInPack) {
        fields.fault("levels", "must be a list of 1 to " + std::to_string(kMostLevelsInPack) + " levels");
    } else {
        int place = 0;
        // Places count from 1, which leaves 0 for the pack itself. A level with faults is still
        // added, but then the whole pack is withheld below.
        for (const json& level : *levels) pack.levels.push_back(readLevelJson(level, ++place, faults));
    }
    fields.finish();
    if (faults.empty()) read.pack = std::move(pack);
    return read;
}

PackRead readPackFile(const std::filesystem::path& path) {
    struct stat info {};
    // lstat describes the path itself, where stat would follow a link and the next test could not
    // see it.
    if (::lstat(path.c_str(), &info) != 0) return fileFault("cannot be read: it is missing");
    if (S_ISLNK(info.st_mode)) return fileFault("is a symbolic link: a pack is read only from a regular file");
    const engine::BoundedRead file = engine::readBoundedFile(path, kPackFileLimit);
    if (!file.text) return fileFault(engine::describeReadFailure(file.failure, kPackFileLimit));
    return parsePackText(*file.text);
}

std::string writePackText(const LevelPack& pack) {
    json out = json::object();
    // Writes the current version, whatever pack.format holds, because the levels are written in
    // the current form.
    out["format"] = kLevelFormatVersion;
    out["id"] = pack.id;
    out["name"] = pack.name;
    out["author"] = pack.author;
    out["levels"] = json::array();
    for (const PackLevel& level : pack.levels) out["levels"].push_back(writeLevelJson(level));
    // dump throws if a string is not valid UTF-8.
    return out.dump(2) + "\n";
}

}  // namespace game
