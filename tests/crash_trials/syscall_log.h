#pragma once
// The system calls of a traced run, read from strace's log (`strace -f -y -xx -s BIG`): each
// call's name, its arguments as written and its result, with the file names that `-y` adds
// to descriptors and every string decoded from strace's `\xHH` escapes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crash_trials {

struct SyscallArgument {
    std::string text;                 // as strace wrote it ("3</d/f>", "\"\\x61\"", "O_RDWR|O_CREAT")
    std::optional<std::string> path;  // the file a descriptor names (`-y`), decoded
    std::optional<std::string> bytes; // a quoted string, decoded
    bool truncated = false;           // strace cut the string short ("..." after it)
};

struct Syscall {
    std::string name;
    std::vector<SyscallArgument> args;
    long long result = -1;
    std::optional<std::string> resultPath;  // the file a returned descriptor names
};

// One line of the log; nothing for lines that are no finished call (signals, exits, a call
// still waiting for its `resumed` half, which `pending` keeps by process id).
class SyscallLogReader {
public:
    std::optional<Syscall> read(std::string_view line);

private:
    std::vector<std::pair<std::string, std::string>> pending_;  // process id, the call's first half
};

std::vector<Syscall> readSyscallLog(const std::string& logText);

// A descriptor argument's number ("7</d/f>" -> 7), -1 when it is none.
int descriptorOf(const SyscallArgument& arg);

}  // namespace crash_trials
