// The power-loss model on hand-written strace logs: what it reads from a log, and what it
// lets survive at each moment of an atomic save and of a journalled write.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "power_loss_model.h"
#include "syscall_log.h"

namespace {

using namespace crash_trials;

const std::string kDir = "/saves";

// A string as strace -xx writes it.
std::string hex(const std::string& text) {
    // The unsigned char keeps bytes above 127 from giving a negative index. The letter J, 0x4a,
    // becomes \x4a.
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) out += std::string("\\x") + digits[c >> 4] + digits[c & 15];
    return out;
}
std::string quoted(const std::string& text) { return "\"" + hex(text) + "\""; }
// A descriptor as strace writes it with its path, such as 3<path>, the path being in hex like the
// strings.
std::string fd(int n, const std::string& path) { return std::to_string(n) + "<" + hex(path) + ">"; }

// Keeps one model across the lines of a test, so each call of after builds on those before it, and
// the states it returns are those of the kept order.
struct LoggedRun {
    PowerLossModel model;
    explicit LoggedRun(const DirectoryFiles& files) : model(kDir, files) {}
    // Applies one log line; the states a power loss could leave after it.
    std::vector<DirectoryFiles> after(const std::string& line) {
        // The reader is new for each line, so a line must hold a whole call; halves of an
        // interrupted one could not be joined here.
        SyscallLogReader reader;
        const auto call = reader.read("100 " + line);
        EXPECT_TRUE(call.has_value()) << line;
        std::string why;
        // EXPECT_TRUE does not end the test, so a line that failed to parse must not be
        // dereferenced.
        if (call) {
            EXPECT_TRUE(model.apply(*call, why)) << why;
        }
        return model.survivingStates();
    }
};

TEST(SyscallLog, ReadsNamesStringsResultsAndJoinsResumedCalls) {
    // The space and the line break in the name check that the hex form carries characters that
    // would otherwise upset a log read line by line.
    const std::string path = kDir + "/a b\n";
    SyscallLogReader reader;
    const auto open = reader.read("7 openat(AT_FDCWD<" + hex("/") + ">, " + quoted(path) + ", O_RDWR|O_CREAT, 0600) = " +
                                  fd(3, path));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->name, "openat");
    EXPECT_EQ(open->args.size(), 4u);
    EXPECT_EQ(*open->args[1].bytes, path);
    EXPECT_EQ(open->args[2].text, "O_RDWR|O_CREAT");
    EXPECT_EQ(open->result, 3);
    EXPECT_EQ(*open->resultPath, path);

    // An unfinished call gives nothing yet. The line of process 8 comes between its halves and
    // must not disturb the join, which goes by process 7.
    EXPECT_FALSE(reader.read("7 write(" + fd(3, path) + ", " + quoted("xy") + ", 2 <unfinished ...>"));
    EXPECT_FALSE(reader.read("8 --- SIGCHLD {si_signo=SIGCHLD} ---"));
    const auto write = reader.read("7 <... write resumed>) = 2");
    ASSERT_TRUE(write);
    EXPECT_EQ(write->name, "write");
    // The arguments come from the first half and the result from the second, so both must be
    // present in the joined call.
    EXPECT_EQ(descriptorOf(write->args[0]), 3);
    EXPECT_EQ(*write->args[0].path, path);
    EXPECT_EQ(*write->args[1].bytes, "xy");

    const auto failed = reader.read("7 unlink(" + quoted(path) + ") = -1 ENOENT (No such file or directory)");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->result, -1);
    const auto cut = reader.read("7 write(1<" + hex("/dev/null") + ">, " + quoted("abc") + "..., 9) = 9");
    ASSERT_TRUE(cut);
    // The dots after the closing quote mark a string that strace cut off.
    EXPECT_TRUE(cut->args[1].truncated);
}

// An atomic save: the old file until the directory is synced after the rename, then the new.
TEST(PowerLossModel, AnAtomicSaveIsTheOldFileOrTheNewOneAtEveryMoment) {
    LoggedRun t(DirectoryFiles{{"save", "old"}});
    const std::string temp = kDir + "/.save.tmp.abcdef";
    const DirectoryFiles oldOnly{{"save", "old"}};
    // Looks at the final name only, since a state may also hold the temporary file.
    const auto eachIs = [](const std::vector<DirectoryFiles>& states, const std::string& save) {
        for (const auto& state : states) {
            if (state.at("save") != save) return false;
        }
        return true;
    };
    EXPECT_TRUE(eachIs(t.after("openat(AT_FDCWD<" + hex("/") + ">, " + quoted(temp) + ", O_RDWR|O_CREAT|O_EXCL, 0600) = " +
                               fd(4, temp)),
                       "old"));
    auto states = t.after("write(" + fd(4, temp) + ", " + quoted("new") + ", 3) = 3");
    ASSERT_EQ(states.size(), 2u) << "the temporary's name may or may not have reached the disk";
    EXPECT_EQ(states[1].at(".save.tmp.abcdef"), "") << "written but not synced: lost";
    // The sync of the file saves its bytes but not its name, so the state looked at is still the
    // second, where the creation survived.
    EXPECT_EQ(t.after("fsync(" + fd(4, temp) + ") = 0")[1].at(".save.tmp.abcdef"), "new");
    t.after("close(" + fd(4, temp) + ") = 0");
    states = t.after("rename(" + quoted(temp) + ", " + quoted(kDir + "/save") + ") = 0");
    // Two pending changes, the creation and the rename, give three states: the old file alone, the
    // old file with the full temporary, and the new file alone.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states.front(), oldOnly);
    EXPECT_EQ(states.back(), (DirectoryFiles{{"save", "new"}}));
    t.after("openat(AT_FDCWD<" + hex("/") + ">, " + quoted(kDir) + ", O_RDONLY|O_DIRECTORY) = " + fd(5, kDir));
    states = t.after("fsync(" + fd(5, kDir) + ") = 0");
    // The directory's sync settles both changes, so a single state is left.
    EXPECT_EQ(states, (std::vector<DirectoryFiles>{{{"save", "new"}}}));
    EXPECT_EQ(t.model.liveFiles(), (DirectoryFiles{{"save", "new"}}));
}

// Writes in place: each page survives as of its file's last sync; a journal's removal may
// be lost until the directory is synced.
TEST(PowerLossModel, WritesInPlaceSurviveAtTheirSyncAndAnUnsyncedRemovalMayBeUndone) {
    const std::string db = kDir + "/db";
    const std::string journal = kDir + "/db-journal";
    LoggedRun t(DirectoryFiles{{"db", "AAAA"}, {"db-journal", "J"}});
    t.after("openat(AT_FDCWD<" + hex("/") + ">, " + quoted(db) + ", O_RDWR|O_CLOEXEC) = " + fd(3, db));
    // The arguments after the data are the count and the offset: 2 bytes at offset 2 turn the live
    // AAAA into AAbb, while the durable bytes stay AAAA until the fdatasync.
    EXPECT_EQ(t.after("pwrite64(" + fd(3, db) + ", " + quoted("bb") + ", 2, 2) = 2").front().at("db"), "AAAA");
    EXPECT_EQ(t.after("fdatasync(" + fd(3, db) + ") = 0").front().at("db"), "AAbb");
    t.after("pwrite64(" + fd(3, db) + ", " + quoted("cc") + ", 2, 6) = 2");
    // The write at offset 6 leaves a gap of two zero bytes, and the explicit length 8 is needed
    // because the literal would otherwise end at the first of them.
    EXPECT_EQ(t.model.liveFiles().at("db"), std::string("AAbb\0\0cc", 8));
    // Neither the write at 6 nor the cut back to 4 bytes was synced, so what survives is still
    // what the fdatasync saved.
    EXPECT_EQ(t.after("ftruncate(" + fd(3, db) + ", 4) = 0").front().at("db"), "AAbb");

    const auto states = t.after("unlink(" + quoted(journal) + ") = 0");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].count("db-journal")) << "the removal not yet synced";
    EXPECT_FALSE(states[1].count("db-journal"));

    // A later rename: in their order it survives only with the removal; in any order also
    // without it.
    t.after("rename(" + quoted(db) + ", " + quoted(kDir + "/records") + ") = 0");
    // Looks for a state with the renamed file beside the journal, which can only arise when the
    // later change survives without the earlier.
    const auto renamedOverAJournal = [](const std::vector<DirectoryFiles>& states) {
        for (const auto& state : states) {
            if (state.count("records") && state.count("db-journal")) return true;
        }
        return false;
    };
    // The removal and the rename are both pending. In order they give none, the removal, or both;
    // in any order the rename alone is added as a fourth state.
    EXPECT_EQ(t.model.survivingStates(NameOrder::kept).size(), 3u);
    EXPECT_FALSE(renamedOverAJournal(t.model.survivingStates(NameOrder::kept)));
    EXPECT_EQ(t.model.survivingStates(NameOrder::any).size(), 4u);
    EXPECT_TRUE(renamedOverAJournal(t.model.survivingStates(NameOrder::any)));
}

TEST(PowerLossModel, RefusesChangesItDoesNotFollow) {
    PowerLossModel model(kDir, {{"db", "x"}});
    SyscallLogReader reader;
    std::string why;
    // No open comes first: the path in the descriptor is enough to place the call in the
    // directory.
    const auto writev = reader.read("1 writev(" + fd(3, kDir + "/db") + ", [{iov_base=" + quoted("y") +
                                    ", iov_len=1}], 1) = 1");
    ASSERT_TRUE(writev);
    EXPECT_FALSE(model.apply(*writev, why));
    EXPECT_NE(why.find("writev"), std::string::npos);
    // The same call on a file of another directory is accepted, as it cannot change what the model
    // holds.
    const auto elsewhere = reader.read("1 writev(" + fd(3, "/other/db") + ", [], 0) = 0");
    ASSERT_TRUE(elsewhere);
    EXPECT_TRUE(model.apply(*elsewhere, why));
    // Only 2 of the 9 written bytes are in the log, so the file's content could not be known after
    // it.
    const auto cut = reader.read("1 write(" + fd(3, kDir + "/db") + ", " + quoted("ab") + "..., 9) = 9");
    ASSERT_TRUE(cut);
    EXPECT_FALSE(model.apply(*cut, why)) << "a write logged short is no write the model can follow";
}

}  // namespace
