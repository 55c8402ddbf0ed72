// The engine's file storage: directories, whole-file reads and atomic replacement.
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "crash_loop.h"
#include "engine/platform/storage.h"
#include "harness/headless_game.h"
#include "scratch_dir.h"
#include "unwritable_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using engine::Storage;

using harness::namesIn;

// Runs the storage class on real scratch directories and checks contents, permissions and the
// names left behind. Writes are expected to replace a file whole or leave the old one untouched,
// whether the directory is closed, the disk is full or the writer is killed halfway. Constructing
// a storage object is itself an action: it creates both directories and clears temporaries from an
// earlier crash, so several tests build one only for that effect. The default locations come from
// environment variables, which a small guard sets and restores around a test.
mode_t permissionsOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    // Drops the file-type bits and keeps the permissions with the setuid, setgid and sticky bits,
    // so the result compares directly with values such as 0644.
    return info.st_mode & 07777;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was unset is removed again rather than left empty, since the two can mean
    // different things to a reader.
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FileStorage, CreatesMissingDirectoriesAndJoinsNames) {
    ScratchDir scratch;
    Storage storage(scratch / "a/b/documents", scratch / "c/temp");
    EXPECT_TRUE(fs::is_directory(scratch / "a/b/documents"));
    EXPECT_TRUE(fs::is_directory(scratch / "c/temp"));
    EXPECT_EQ(storage.documentsPath("gameData.txt"), scratch / "a/b/documents/gameData.txt");
    EXPECT_EQ(storage.tempPath("spotad.png"), scratch / "c/temp/spotad.png");
}

TEST(FileStorage, ReadsWholeFilesAndNothingForWhatIsNotAFile) {
    ScratchDir scratch;
    std::string binary(300000, '\0');
    // Because 7 is odd, the pattern runs through all 256 byte values, zero included, so a read
    // that stopped at a zero byte or changed a line ending would show.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
    scratch.writeText("big.bin", binary);
    EXPECT_EQ(Storage::readFile(scratch / "big.bin", binary.size()), binary);

    scratch.writeText("empty.txt", "");
    // An empty file gives an empty string, unlike the missing file and the folder below, which
    // give no value.
    EXPECT_EQ(Storage::readFile(scratch / "empty.txt", 16), std::string());

    fs::create_directory(scratch / "folder");
    EXPECT_EQ(Storage::readFile(scratch / "missing.txt", 16), std::nullopt);
    EXPECT_EQ(Storage::readFile(scratch / "folder", 16), std::nullopt);
}

TEST(FileStorage, WriteReplacesTheWholeFileAndLeavesNoTemporaries) {
    ScratchDir scratch;
    ASSERT_TRUE(Storage::writeFileAtomic(scratch / "gameData.txt", std::string(5000, 'x')));
    // The second text is far shorter than the first, so any of the old 5000 bytes left at the end
    // would show.
    ASSERT_TRUE(Storage::writeFileAtomic(scratch / "gameData.txt", "{\"a\":1}"));
    EXPECT_EQ(scratch.readText("gameData.txt"), "{\"a\":1}");
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"gameData.txt"});
    EXPECT_EQ(permissionsOf(scratch / "gameData.txt"), 0644u);

    // A replaced file keeps the permissions it had.
    fs::permissions(scratch / "gameData.txt", fs::perms(0600));
    ASSERT_TRUE(Storage::writeFileAtomic(scratch / "gameData.txt", "{}"));
    EXPECT_EQ(permissionsOf(scratch / "gameData.txt"), 0600u);
}

TEST(FileStorage, FailedWriteReturnsFalseAndKeepsWhatWasThere) {
    ScratchDir scratch;
    // A directory in the target's place cannot be replaced by a file.
    fs::create_directory(scratch / "taken");
    // The file inside shows that the failed write did not clear the directory out either.
    std::ofstream(scratch / "taken/inside.txt") << "kept";
    EXPECT_FALSE(Storage::writeFileAtomic(scratch / "taken", "new"));
    EXPECT_EQ(scratch.readText("taken/inside.txt"), "kept");

    // The writer does not create missing parent folders; only constructing a storage object does
    // that.
    EXPECT_FALSE(Storage::writeFileAtomic(scratch / "no/such/dir/file.txt", "new"));
    EXPECT_FALSE(fs::exists(scratch / "no"));
}

TEST(FileStorage, WriteIntoAClosedDirectoryKeepsTheOldFile) {
    ScratchDir scratch;
    fs::create_directory(scratch / "closed");
    scratch.writeText("closed/gameData.txt", "old");
    // Read and search rights only. The old file is still writable itself, but putting a new one in
    // its place needs write access to the directory.
    fs::permissions(scratch / "closed", fs::perms(0500));
    // A trial write finds out whether the permissions hold for this process, because root is not
    // bound by them.
    if (Storage::writeFileAtomic(scratch / "closed/probe", "x"))
        GTEST_SKIP() << "running with rights that write into a closed directory (root)";
    EXPECT_FALSE(Storage::writeFileAtomic(scratch / "closed/gameData.txt", "new"));
    EXPECT_EQ(scratch.readText("closed/gameData.txt"), "old");
    EXPECT_EQ(namesIn(scratch / "closed"), std::vector<std::string>{"gameData.txt"});
}

TEST(FileStorage, WriteOnAFullDiskKeepsTheOldFileAndLeavesNoTemporaries) {
    ScratchDir scratch;
    scratch.writeText("gameData.txt", "old");
    brimble_test::runOnAFullDisk([&] {
        EXPECT_FALSE(Storage::writeFileAtomic(scratch / "gameData.txt", std::string(100, 'n')));
        EXPECT_FALSE(Storage::writeFileAtomic(scratch / "levelInfo.txt", std::string(100, 'n')));
        EXPECT_TRUE(Storage::writeFileAtomic(scratch / "small.txt", "fits")) << "what fits is still written";
    });
    EXPECT_EQ(scratch.readText("gameData.txt"), "old");
    // The failed writes leave neither a temporary nor a partial levelInfo.txt.
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"gameData.txt", "small.txt"}));
}

TEST(FileStorage, StartClearsTemporariesThatACrashLeftBehind) {
    ScratchDir scratch;
    // Only the first two match the pattern: a leading dot, a name, ".tmp." and six characters. The
    // others come close, with no leading dot, no ".tmp." part or a suffix of eight characters, and
    // must stay.
    for (const char* name : {".gameData.txt.tmp.a1B2c3", ".levelInfo.txt.tmp.ZZZZZZ", "gameData.txt",
                             ".hidden", "notes.tmp.abcdef", ".x.tmp.toolong7"})
        scratch.writeText(name, "text");
    Storage storage(scratch.path(), scratch / "temp");
    EXPECT_EQ(namesIn(scratch.path()),
              (std::vector<std::string>{".hidden", ".x.tmp.toolong7", "gameData.txt", "notes.tmp.abcdef", "temp"}));
}

TEST(FileStorage, DefaultDirectoriesFollowTheEnvironment) {
    ScratchDir scratch;
    ScopedEnv data("XDG_DATA_HOME", (scratch / "data").string());
    ScopedEnv temp("TMPDIR", (scratch / "tmp").string());
    fs::create_directory(scratch / "tmp");

    // Named after the program that asks.
    EXPECT_EQ(Storage::defaultDocumentsDir("stacker"), scratch / "data/stacker");
    const fs::path tempDir = Storage::defaultTempDir("stacker");
    // The user's number in the name keeps the directories of different users apart in a shared
    // temporary folder.
    EXPECT_EQ(tempDir, scratch / ("tmp/stacker-" + std::to_string(getuid())));
    EXPECT_TRUE(fs::is_directory(tempDir));
    EXPECT_EQ(permissionsOf(tempDir), 0700u);

    // Empty paths ask for the defaults, which need the program's name.
    Storage storage({}, {}, "stacker");
    EXPECT_EQ(storage.documentsDir(), scratch / "data/stacker");
    EXPECT_EQ(storage.tempDir(), tempDir);
    EXPECT_TRUE(fs::is_directory(storage.documentsDir()));
    // A default with no name to give it is a mistake of the caller's.
    EXPECT_THROW(Storage(scratch / "given", {}), std::invalid_argument);
}

TEST(FileStorage, TemporaryDirectoryThatIsNotOursIsNotUsed) {
    ScratchDir scratch;
    ScopedEnv temp("TMPDIR", (scratch / "tmp").string());
    fs::create_directories(scratch / "tmp");
    fs::create_directories(scratch / "elsewhere");
    const fs::path expected = scratch / ("tmp/stacker-" + std::to_string(getuid()));
    // Someone made the name first, as a link to a place of their choosing.
    fs::create_directory_symlink(scratch / "elsewhere", expected);

    const fs::path tempDir = Storage::defaultTempDir("stacker");
    EXPECT_NE(tempDir, expected);
    EXPECT_EQ(tempDir.parent_path(), scratch / "tmp");
    // symlink_status does not follow links, so this proves that the replacement is a real
    // directory and not another link.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(tempDir)));
    EXPECT_EQ(permissionsOf(tempDir), 0700u);
}

TEST(FileStorage, KilledWriterNeverLeavesABrokenFile) {
    ScratchDir scratch;
    // Large enough that a kill often lands inside a write.
    const std::string versions[] = {std::string(400000, 'a'), std::string(250000, 'b') + "end"};
    const fs::path target = scratch / "gameData.txt";
    // Gives the first round a whole file to find even if the child is killed before its first
    // write.
    ASSERT_TRUE(Storage::writeFileAtomic(target, versions[0]));

    brimble_test::killWritersAtRandomMoments(
        40, 30000,
        [&] {
            // Alternating two sizes and letters makes a mixed file differ from both versions.
            for (unsigned i = 0;; ++i) Storage::writeFileAtomic(target, versions[i % 2]);
        },
        [&](int round) {
            // The limit is the longer version's 400000 bytes, so either one can be read whole.
            const auto text = Storage::readFile(target, versions[0].size());
            ASSERT_TRUE(text) << "round " << round;
            EXPECT_TRUE(*text == versions[0] || *text == versions[1])
                << "round " << round << ": a file of " << text->size() << " bytes";
        });

    // Kills may leave temporaries behind; building the storage as at a restart must clear them
    // all.
    Storage restart(scratch.path(), scratch / "temp");
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"gameData.txt", "temp"}));
}

}  // namespace
