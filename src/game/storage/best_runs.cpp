/*
 * Keeps one best recording per key as a text file in a folder, and hands it back only when the
 * file's first line names that key and a score. keepIfBetter reads the kept run, compares scores,
 * makes room and then writes atomically; has and keys go through the same read, so one set of
 * checks judges a file. The folder is the real state, and memory holds just its path and the
 * problems already reported. Filesystem errors go into error codes, so a missing folder looks
 * empty.
 */
#include "game/storage/best_runs.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "engine/base/diagnostics.h"
#include "engine/base/parse_number.h"
#include "engine/platform/storage.h"

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstLineStart = "# best run ";

// Judges by name and type alone, without opening the file, so a damaged run passes here and is
// found out only by read.
bool isRunFile(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    return entry.is_regular_file(ec) && name.size() > std::string(kBestRunSuffix).size() && name[0] != '.' &&
           entry.path().extension() == kBestRunSuffix;
}

// ".level-3.run.tmp.XXXXXX": an atomic write's temporary file.
bool isRunTemporary(const std::string& name) {
    // rfind takes the last ".run.tmp.", and the length test then demands exactly six characters
    // after it: for the name above infix is 8, and 8 + 4 + 5 + 6 = 23 is its full length.
    const auto infix = name.rfind(std::string(kBestRunSuffix) + ".tmp.");
    return name.size() > 1 && name[0] == '.' && infix != std::string::npos &&
           name.size() == infix + std::string(kBestRunSuffix).size() + 5 + 6;
}

// "# best run KEY score N": the key and the score, or nothing.
std::optional<long long> scoreOfFirstLine(const std::string& line, const std::string& key) {
    if (line.rfind(kFirstLineStart, 0) != 0) return std::nullopt;
    std::istringstream words(line.substr(std::string(kFirstLineStart).size()));
    std::string named, scoreWord, number, rest;
    // Exactly three words must follow the prefix; a fourth lands in rest and fails the line.
    // Comparing the key refuses a file that was copied or renamed to another key's name.
    if (!(words >> named >> scoreWord >> number) || (words >> rest) || named != key || scoreWord != "score") {
        return std::nullopt;
    }
    const bool negative = number.size() > 1 && number[0] == '-';
    std::uint64_t magnitude = 0;
    // The bound of 2^62 keeps both the cast to long long and the negation in range; "-15" gives
    // the magnitude 15 and returns -15.
    if (!engine::parseUnsigned(negative ? number.substr(1) : number, magnitude) || magnitude > (1ULL << 62)) {
        return std::nullopt;
    }
    return negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
}

}  // namespace

BestRunStore::BestRunStore(const fs::path& dataDir) : dir_(dataDir / kBestRunsDir) {}

bool BestRunStore::isValidKey(const std::string& key) {
    if (key.empty() || key.size() > kBestRunKeyLimit) return false;
    // The parameter is unsigned char because isalnum is undefined for negative values, which a
    // non-ASCII byte has where char is signed.
    return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

// scoreOfFirstLine parses exactly this form, so the two have to change together.
std::string bestRunFirstLine(const std::string& key, long long score) {
    return kFirstLineStart + key + " score " + std::to_string(score);
}

std::optional<KeptRun> BestRunStore::read(const std::string& key) {
    if (!isValidKey(key)) return std::nullopt;
    const fs::path file = fileOf(key);
    std::error_code ec;
    // symlink_status does not follow links, so a link under the run's name is reported instead of
    // read through. An absent file returns without a report, as having no run yet is normal.
    const auto status = fs::symlink_status(file, ec);
    if (!fs::exists(status)) return std::nullopt;
    if (!fs::is_regular_file(status)) {
        reportDamaged(key, "it is not a regular file");
        return std::nullopt;
    }
    auto text = engine::Storage::readFile(file, kBestRunFileLimit);
    if (!text) {
        reportDamaged(key, "it cannot be read or is larger than " + std::to_string(kBestRunFileLimit) + " bytes");
        return std::nullopt;
    }
    const auto newline = text->find('\n');
    const auto score = newline == std::string::npos ? std::nullopt : scoreOfFirstLine(text->substr(0, newline), key);
    if (!score) {
        reportDamaged(key, "its first line does not name the run and its score");
        return std::nullopt;
    }
    return KeptRun{key, *score, text->substr(newline + 1)};
}

bool BestRunStore::keepIfBetter(const std::string& key, long long score, const std::string& recording) {
    if (!isValidKey(key)) return false;
    const std::string text = bestRunFirstLine(key, score) + "\n" + recording;
    // The limit counts the first line too, as read applies it to the whole file.
    if (text.size() > kBestRunFileLimit) return false;
    // An equal score keeps the old run: with 1234 kept, 1234 is refused and 1235 goes on. A
    // missing or damaged run reads as nothing, so any score may take its place.
    if (auto kept = read(key); kept && kept->score >= score) return false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    makeRoomFor(key);
    if (engine::Storage::writeFileAtomic(fileOf(key), text)) return true;
    // The space in " unsaved" cannot occur in a valid key, so this entry never clashes with the
    // plain key that reportDamaged inserts.
    if (reported_.insert(key + " unsaved").second) {
        engine::Diagnostic() << "cannot save the best run " << fileOf(key).string();
    }
    return false;
}

void BestRunStore::forget(const std::string& key) {
    if (!isValidKey(key)) return;
    std::error_code ec;
    fs::remove(fileOf(key), ec);
}

std::size_t BestRunStore::count() const {
    std::size_t runs = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        if (isRunFile(*it)) ++runs;
    }
    return runs;
}

std::vector<std::string> BestRunStore::keys() {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string key = it->path().stem().string();
        // has reads the whole file and may report a damaged one, which is why this method, unlike
        // count, is not const.
        if (isRunFile(*it) && isValidKey(key) && has(key)) found.push_back(key);
    }
    std::sort(found.begin(), found.end());
    return found;
}

void BestRunStore::removeLeftoverTemporaries() const {
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (isRunTemporary(it->path().filename().string()) && it->is_regular_file(ignored)) {
            fs::remove(it->path(), ignored);
        }
    }
}

// The oldest runs other than `key`'s go until there is room for one more.
void BestRunStore::makeRoomFor(const std::string& key) {
    std::vector<std::pair<fs::file_time_type, fs::path>> others;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        // The key's own file is left out because the write replaces it and adds no file.
        if (!isRunFile(*it) || it->path() == fileOf(key)) continue;
        std::error_code timeError;
        // A time that cannot be read comes back as the earliest value, so that file sorts first
        // and is the first to go.
        others.emplace_back(it->last_write_time(timeError), it->path());
    }
    // After the write the folder holds the others and this key's run.
    if (others.size() + 1 <= kBestRunCount) return;
    std::sort(others.begin(), others.end());
    // With 64 others the surplus is 64 + 1 - 64 = 1, with 66 it is 3. The early return above keeps
    // this unsigned subtraction from wrapping.
    const std::size_t surplus = others.size() + 1 - kBestRunCount;
    for (std::size_t i = 0; i < surplus && i < others.size(); ++i) fs::remove(others[i].second, ec);
}

void BestRunStore::reportDamaged(const std::string& key, const std::string& why) {
    if (!reported_.insert(key).second) return;
    engine::Diagnostic() << "the best run " << fileOf(key).string() << " is ignored: " << why;
}

}  // namespace game
