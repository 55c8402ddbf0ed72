/*
 * Turns the text of an strace log into Syscall records, in one pass over its lines.
 * SyscallLogReader takes the process id off each line, joins calls that strace split in two, and
 * hands whole calls to parseCall. That cuts out name, arguments and result; each argument then
 * gets its path or its bytes decoded from the escapes. The reader keeps unfinished halves between
 * lines, so one reader must see the whole log, in order.
 */
#include "syscall_log.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace crash_trials {

namespace {

// The -1 for a character that is no hex digit lets decodeEscapes check both digits before it uses
// them.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// strace's C-style escapes: `\xHH` (all of them under -xx), and the few it writes by name.
std::string decodeEscapes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char kind = text[++i];
        // Both digits must be there and valid: `\x2f` gives 2 * 16 + 15 = 47, a slash. Otherwise
        // the default case below keeps the x and drops the backslash.
        if (kind == 'x' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (kind >= '0' && kind <= '7') {
            int value = kind - '0';
            // Takes at most three octal digits and stops early at another character: `\101` goes
            // 1, 8, 65, the letter A.
            for (int digits = 1; digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++digits) {
                value = value * 8 + (text[++i] - '0');
            }
            out += static_cast<char>(value);
        } else {
            switch (kind) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'v': out += '\v'; break;
                case 'f': out += '\f'; break;
                default: out += kind; break;  // \\ and \"
            }
        }
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// "12</a/b>" -> the decoded "/a/b"; nothing without an annotation.
std::optional<std::string> annotatedPath(std::string_view text) {
    const auto open = text.find('<');
    // The search for '<' fails first on empty text, so back() is not reached there.
    if (open == std::string_view::npos || text.back() != '>') return std::nullopt;
    return decodeEscapes(text.substr(open + 1, text.size() - open - 2));
}

SyscallArgument argumentOf(std::string_view text) {
    SyscallArgument arg;
    arg.text = std::string(text);
    if (!text.empty() && text.front() == '"') {
        const auto close = text.find('"', 1);
        if (close != std::string_view::npos) {
            arg.bytes = decodeEscapes(text.substr(1, close - 1));
            // Three dots right after the closing quote mean that strace stopped at its -s limit,
            // so the bytes are only the start of the string.
            arg.truncated = text.substr(close + 1) == "...";
        }
    } else if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text.front())) || text.starts_with("AT_FDCWD"))) {
        arg.path = annotatedPath(text);
    }
    return arg;
}

// The arguments between the call's parentheses, split at the top level. Under -xx a
// string holds no quote or bracket of its own, and a descriptor's file name sits in <>.
std::vector<SyscallArgument> splitArguments(std::string_view inside) {
    std::vector<SyscallArgument> args;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(' || c == '[' || c == '{' || c == '<') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}' || c == '>') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // Commas inside brackets or strings don't split: `[{iov_base="a", iov_len=1}], 1`
            // gives two arguments.
            args.push_back(argumentOf(trimmed(inside.substr(start, i - start))));
            start = i + 1;
        }
    }
    // The last argument has no comma after it; an empty list adds none.
    if (const auto last = trimmed(inside.substr(start)); !last.empty()) args.push_back(argumentOf(last));
    return args;
}

// "name(args) = result[<path>] ..." as one whole call.
std::optional<Syscall> parseCall(std::string_view text) {
    const auto open = text.find('(');
    if (open == std::string_view::npos || open == 0) return std::nullopt;
    Syscall call;
    call.name = std::string(text.substr(0, open));
    for (char c : call.name) {
        // Other characters before the first parenthesis mean the text is no call.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
    }
    const auto equals = text.rfind(") = ");
    if (equals == std::string_view::npos || equals < open) return std::nullopt;
    call.args = splitArguments(text.substr(open + 1, equals - open - 1));
    std::string_view result = text.substr(equals + 4);
    // The value ends at the first space, so `-1 ENOENT (No such file or directory)` leaves -1.
    const auto end = result.find(' ');
    std::string_view value = end == std::string_view::npos ? result : result.substr(0, end);
    if (const auto annotation = value.find('<'); annotation != std::string_view::npos) {
        call.resultPath = annotatedPath(value);
        value = value.substr(0, annotation);
    }
    // Base 0 reads decimal results as well as those written with 0x.
    call.result = std::strtoll(std::string(value).c_str(), nullptr, 0);
    return call;
}

}  // namespace

std::optional<Syscall> SyscallLogReader::read(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string pid(line.substr(0, space));
    std::string_view rest = trimmed(line.substr(space + 1));
    constexpr std::string_view kUnfinished = " <unfinished ...>";
    if (rest.ends_with(kUnfinished)) {
        // Kept without the marker, so that the resumed text can follow directly: `fsync(3` and `)
        // = 0` make `fsync(3) = 0`.
        pending_.emplace_back(pid, std::string(rest.substr(0, rest.size() - kUnfinished.size())));
        return std::nullopt;
    }
    if (rest.starts_with("<... ")) {
        const auto resumed = rest.find(" resumed>");
        if (resumed == std::string_view::npos) return std::nullopt;
        // A thread waits in one call at a time, so its id is enough to find the first half.
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->first != pid) continue;
            const std::string whole = it->second + std::string(rest.substr(resumed + 9));
            // The entry goes once joined, or the thread's next split call would pick up this old
            // half.
            pending_.erase(it);
            return parseCall(whole);
        }
        return std::nullopt;
    }
    return parseCall(rest);
}

// Calls stand in the order they finished: a split one takes the place of its resumed line.
std::vector<Syscall> readSyscallLog(const std::string& logText) {
    SyscallLogReader reader;
    std::vector<Syscall> calls;
    std::istringstream lines(logText);
    for (std::string line; std::getline(lines, line);) {
        if (auto call = reader.read(line)) calls.push_back(std::move(*call));
    }
    return calls;
}

// Checking the first character keeps AT_FDCWD and negative numbers at -1; atoi then stops at the
// '<'.
int descriptorOf(const SyscallArgument& arg) {
    if (arg.text.empty() || !std::isdigit(static_cast<unsigned char>(arg.text.front()))) return -1;
    return std::atoi(arg.text.c_str());
}

}  // namespace crash_trials
