// The bare baseline of bench_live_mode: a child that answers each line "N" with a line of N
// bytes, through its standard input and output, and does nothing else: what a round trip
// over real pipes costs with no game behind it.
#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    std::string answer;
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        const long bytes = std::strtol(line, nullptr, 10);
        answer.assign(bytes > 0 ? static_cast<std::size_t>(bytes) : 0, 'x');
        answer.push_back('\n');
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
