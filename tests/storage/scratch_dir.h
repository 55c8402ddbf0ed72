/*
 * Gives a test a uniquely named directory under gtest's temporary directory, with helpers that
 * take file names relative to it. The constructor creates it, the helpers join names onto the one
 * stored path, and the destructor deletes the tree. Text goes in and out through engine::Storage,
 * and JSON is parsed from that same text.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include "engine/platform/storage.h"
#include "game/storage/file_limits.h"

namespace brimble_test {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "brimble-storage-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated
        // buffer.
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a scratch directory");
        path_ = name.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        // Tests may have closed directories; open them again so everything can go.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Runs before increment descends into the entry, which could not be listed while
            // closed.
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same directory a second time.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void writeText(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(engine::Storage::writeFileAtomic(path_ / name, text));
    }
    std::string readText(const std::string& name) const {
        return engine::Storage::readFile(path_ / name, game::kSaveFileLimit).value_or("<missing>");
    }
    nlohmann::json readJson(const std::string& name) const {
        // With exceptions off, malformed text, including "<missing>", gives a discarded value.
        return nlohmann::json::parse(readText(name), nullptr, false);
    }

private:
    std::filesystem::path path_;
};

}  // namespace brimble_test
