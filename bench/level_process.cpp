// Every level played headless for one minute of game time as a whole process, start-up
// included: a script drops a piece in the middle every second. The counter is game seconds
// per wall second; the start-up alone (a script that only quits) is given beside it. It has
// no bare floor: no program that only links the same libraries is measured beside it.
#include <benchmark/benchmark.h>

#include <fstream>

#include "child_process.h"

namespace {

constexpr int kGameSeconds = 60;

std::filesystem::path writeScript(const std::filesystem::path& file, bool play) {
    std::ofstream out(file);
    for (int second = 0; play && second < kGameSeconds; ++second) out << "drag 160 60 160 120 50\nwait 950\n";
    out << "quit\n";
    return file;
}

double runHeadless(const bench::Scratch& scratch, const std::string& run, int level, const std::filesystem::path& script) {
    auto args = scratch.gameArgs(run);
    args.insert(args.end(), {"--headless", "--scene", "balance_level" + std::to_string(level), "--script", script.string()});
    const double start = bench::monotonicSeconds();
    bench::Child child(args, {std::string("BRIMBLE_ASSETS=") + BRIMBLE_ASSET_DIR});
    if (child.wait() != 0) return -1;
    return bench::monotonicSeconds() - start;
}

void BM_HeadlessLevelMinuteAsAProcess(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::Scratch scratch;
    const auto play = writeScript(scratch.dir() / "play.txt", true);
    const auto quit = writeScript(scratch.dir() / "quit.txt", false);
    double wall = 0, startup = 0;
    int run = 0;
    for (auto _ : state) {
        const double minute = runHeadless(scratch, "play" + std::to_string(run), level, play);
        const double bare = runHeadless(scratch, "quit" + std::to_string(run++), level, quit);
        if (minute < 0 || bare < 0) {
            state.SkipWithError("the game failed");
            return;
        }
        wall += minute;
        startup += bare;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = kGameSeconds * n / wall;
    state.counters["wall_ms"] = wall / n * 1e3;
    state.counters["startup_ms"] = startup / n * 1e3;
    state.SetLabel("no bare floor");
}
BENCHMARK(BM_HeadlessLevelMinuteAsAProcess)->ArgName("level")->DenseRange(1, 15)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
