// CPU of a window left alone, against a bare SDL window that presents nothing, one after
// the other in each iteration, in three places: the main menu ("where" 0); level 1 at its
// start, where nothing moves until the player taps (1); and level 2 in play (2): a replay,
// recorded headless first, drops four pieces in real time and then leaves the level to
// itself, so the waiting piece drops on its own every few seconds and falls, and every
// frame it moves in is drawn. Also their peak memory, against that bare window
// and against one that drew a single picture (with a software GL driver, the first
// textured draw pages in its shader compiler: memory no drawing program escapes). Run
// under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "bench_support.h"
#include "child_process.h"
#include "window_support.h"

namespace {

constexpr auto kSettle = std::chrono::milliseconds(2500);  // start-up, the fade, the connection check
constexpr auto kStackSettle = std::chrono::seconds(16);     // the replay's own drops, and their landing
constexpr auto kMeasured = std::chrono::seconds(4);

// Records, headless, a session of level 2 that builds a stack of four pieces below the
// target line and then waits for a minute; replayed in a window it plays in real time.
std::filesystem::path recordStackInPlay(const bench::Scratch& scratch) {
    const std::filesystem::path script = scratch.dir() / "stack.txt", recording = scratch.dir() / "stack.replay";
    {
        std::ofstream out(script);
        out << "wait 500\n";
        for (int x : {110, 210, 160, 130}) out << "drag 160 60 " << x << " 120 50\nwait 2000\n";
        out << "wait 60000\nquit\n";
    }
    auto args = scratch.gameArgs("record");
    args.insert(args.end(), {"--headless", "--scene", "balance_level2", "--seed", "3", "--record", recording.string(),
                             "--script", script.string()});
    bench::Child child(args, {std::string("BRIMBLE_ASSETS=") + BRIMBLE_ASSET_DIR});
    if (child.wait() != 0) throw std::runtime_error("cannot record the level in play");
    return recording;
}

struct Idle {
    double cpuShare = 0;  // of one core
    double peakMb = 0;
};

Idle idleOf(const std::vector<std::string>& argv, std::chrono::milliseconds settle = kSettle) {
    bench::Child child(argv, bench::windowEnv());
    std::this_thread::sleep_for(settle);
    const double cpu0 = child.cpuSeconds(), t0 = bench::monotonicSeconds();
    std::this_thread::sleep_for(kMeasured);
    Idle idle{(child.cpuSeconds() - cpu0) / (bench::monotonicSeconds() - t0), child.peakMb()};
    child.stop();
    return idle;
}

void BM_IdleWindowAgainstBareWindow(benchmark::State& state) {
    if (!bench::haveDisplay(state)) return;
    bench::Scratch scratch;
    const int where = static_cast<int>(state.range(0));
    const auto bare = bench::bareWindowArgs("idle");
    const auto drawing = bench::bareWindowArgs("drawn");
    const std::filesystem::path inPlay = where == 2 ? recordStackInPlay(scratch) : std::filesystem::path();
    Idle game, plain, drew;
    int run = 0;
    for (auto _ : state) {
        auto args = scratch.gameArgs("run" + std::to_string(run++));
        if (where == 1) args.insert(args.end(), {"--scene", "balance_level1"});
        if (where == 2) args.insert(args.end(), {"--replay", inPlay.string()});
        Idle g = where == 2 ? idleOf(args, kStackSettle) : idleOf(args);
        Idle p = idleOf(bare), d = idleOf(drawing);
        game.cpuShare += g.cpuShare;
        plain.cpuShare += p.cpuShare;
        game.peakMb = std::max(game.peakMb, g.peakMb);
        plain.peakMb = std::max(plain.peakMb, p.peakMb);
        drew.peakMb = std::max(drew.peakMb, d.peakMb);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_cpu_pct"] = game.cpuShare / n * 100;
    state.counters["bare_cpu_pct"] = plain.cpuShare / n * 100;
    state.counters["game_peak_MB"] = game.peakMb;
    state.counters["bare_peak_MB"] = plain.peakMb;
    state.counters["extra_peak_MB"] = game.peakMb - plain.peakMb;
    state.counters["bare_drawn_peak_MB"] = drew.peakMb;
    state.counters["extra_over_drawn_MB"] = game.peakMb - drew.peakMb;
}
BENCHMARK(BM_IdleWindowAgainstBareWindow)->ArgName("where")->DenseRange(0, 2)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
