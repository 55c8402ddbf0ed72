// From exec to the first presented frame: the game in a window against a bare SDL program
// opening the same window with the same renderer and presenting one frame, one after the
// other in each iteration. Both print the moment of their first present.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "child_process.h"
#include "window_support.h"

namespace {

double untilFirstFrame(const std::vector<std::string>& argv, std::vector<std::string> env) {
    env.push_back("BRIMBLE_EXIT_AFTER_FIRST_FRAME=1");
    const double start = bench::monotonicSeconds();
    bench::Child child(argv, env);
    const double frame = bench::firstFrameSeconds(child.readLine());
    child.wait();
    return frame < 0 ? -1 : frame - start;
}

void BM_FirstFrameAgainstBareWindow(benchmark::State& state) {
    if (!bench::haveDisplay(state)) return;
    bench::Scratch scratch;
    const auto bare = bench::bareWindowArgs("first");
    SideBySide clock;
    int run = 0;
    for (auto _ : state) {
        const double game = untilFirstFrame(scratch.gameArgs("run" + std::to_string(run++)), bench::windowEnv());
        const double plain = untilFirstFrame(bare, bench::windowEnv());
        if (game < 0 || plain < 0) {
            state.SkipWithError("a child showed no first frame");
            return;
        }
        clock.addGame(game);
        clock.addBare(plain);
    }
    clock.report(state, "ms", 1e3);
}
BENCHMARK(BM_FirstFrameAgainstBareWindow)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
