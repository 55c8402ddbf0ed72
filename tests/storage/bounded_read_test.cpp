// The one reader of whole files: regular files only, never past a limit, never blocking.
#include "engine/base/bounded_read.h"

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using engine::ReadFailure;

// Checks the bounded reader by path against a table of files, folders, links, a pipe and a device,
// and by descriptor against a pipe fed by a child process. Each table entry builds its own subject
// inside a fresh scratch directory and states the text or the failure expected. A result without
// text is told apart from an empty text, so an empty file counts as a success. The last test
// checks the wording of the failures.
struct ReadCase {
    const char* name;
    std::function<fs::path(const ScratchDir&)> make;
    std::size_t limit;
    std::optional<std::string> text;
    ReadFailure failure;
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Writes exactly this many bytes and returns the path, so a case can sit right on its limit: 100
// bytes pass a limit of 100 and 101 do not.
fs::path fileOf(const ScratchDir& scratch, std::size_t bytes) {
    scratch.writeText("file", std::string(bytes, 'x'));
    return scratch / "file";
}

const ReadCase kReadCases[] = {
    {"underTheLimit", [](const ScratchDir& s) { return fileOf(s, 10); }, 100, std::string(10, 'x'), ReadFailure::none},
    {"exactlyTheLimit", [](const ScratchDir& s) { return fileOf(s, 100); }, 100, std::string(100, 'x'),
     ReadFailure::none},
    {"empty", [](const ScratchDir& s) { return fileOf(s, 0); }, 100, std::string(), ReadFailure::none},
    {"onePastTheLimit", [](const ScratchDir& s) { return fileOf(s, 101); }, 100, std::nullopt, ReadFailure::tooLarge},
    {"missing", [](const ScratchDir& s) { return s / "none"; }, 100, std::nullopt, ReadFailure::missing},
    {"inAMissingFolder", [](const ScratchDir& s) { return s / "none" / "file"; }, 100, std::nullopt,
     ReadFailure::missing},
    {"directory",
     [](const ScratchDir& s) {
         fs::create_directory(s / "folder");
         return s / "folder";
     },
     100, std::nullopt, ReadFailure::notRegular},
    {"fifoWithNoWriter",
     [](const ScratchDir& s) {
         // Opening a pipe for reading normally waits for a writer. None ever comes here, so a
         // reader that blocked would hang the test.
         EXPECT_EQ(mkfifo((s / "pipe").c_str(), 0600), 0);
         return s / "pipe";
     },
     100, std::nullopt, ReadFailure::notRegular},
    {"endlessDevice", [](const ScratchDir&) { return fs::path("/dev/zero"); }, 100, std::nullopt,
     ReadFailure::notRegular},
    {"symlinkToAFile",
     [](const ScratchDir& s) {
         fileOf(s, 5);
         // The target is relative, so it is looked up in the link's own folder.
         fs::create_symlink("file", s / "link");
         return s / "link";
     },
     100, std::string(5, 'x'), ReadFailure::none},
    {"danglingSymlink",
     [](const ScratchDir& s) {
         fs::create_symlink("gone", s / "link");
         return s / "link";
     },
     100, std::nullopt, ReadFailure::missing},
};

class BoundedRead : public testing::TestWithParam<ReadCase> {};

TEST_P(BoundedRead, ReadsOnlyARegularFileWithinItsLimit) {
    const ReadCase& c = GetParam();
    ScratchDir scratch;
    const engine::BoundedRead read = engine::readBoundedFile(c.make(scratch), c.limit);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.failure, c.failure);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BoundedRead, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedReadDescriptor, StopsAtTheLimit) {
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{64}, std::size_t{65}, std::size_t{200000}}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            close(ends[0]);  // the reader's end closing is what stops this writer
            const std::string text(bytes, 'y');
            ssize_t ignored = write(ends[1], text.data(), text.size());
            (void)ignored;
            // Leaves without running the exit handlers and buffered output inherited from the test
            // process.
            _exit(0);
        }
        // The parent must drop its copy of the write end, or the pipe would never report its end
        // and a short read would wait forever.
        close(ends[1]);
        const engine::BoundedRead read = engine::readBoundedDescriptor(ends[0], 64);
        // Must come before the wait. With 200000 bytes the writer can be stuck on a full pipe, and
        // only closing the last read end ends its write; waiting first could hang both processes.
        close(ends[0]);
        waitpid(writer, nullptr, 0);
        // 64 bytes fill the limit exactly and are returned; 65 are already too many.
        if (bytes <= 64) {
            EXPECT_EQ(read.text, std::string(bytes, 'y')) << bytes;
        } else {
            EXPECT_EQ(read.text, std::nullopt) << bytes;
            EXPECT_EQ(read.failure, ReadFailure::tooLarge) << bytes;
        }
    }
}

TEST(BoundedReadMessage, NamesTheLimit) {
    // The limit is given in the largest unit that fits: 4 * 1024 * 1024 bytes read as 4 MiB, 256 *
    // 1024 as 256 KiB.
    EXPECT_EQ(engine::describeReadFailure(ReadFailure::tooLarge, 4 * 1024 * 1024), "is larger than 4 MiB");
    EXPECT_EQ(engine::describeReadFailure(ReadFailure::tooLarge, 256 * 1024), "is larger than 256 KiB");
    EXPECT_EQ(engine::describeReadFailure(ReadFailure::notRegular, 1), "is not a regular file");
}

}  // namespace
