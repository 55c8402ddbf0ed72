// The live mode serving a bot: commands answered with the state dump, in level 1 with its
// pieces on the field, through the same reader and writer as standard input and output
// (here string streams). The counter is answered commands per wall second; the baseline is
// the dump alone, built in-process.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/automation/interactive.h"
#include "level_game.h"
#include "game/replay/recording_head.h"

namespace {

constexpr int kCommandsPerBatch = 200;

void serve(benchmark::State& state, const std::string& line) {
    BenchLevel level(1);
    std::string batch;
    for (int i = 0; i < kCommandsPerBatch; ++i) batch += line;
    std::size_t answered = 0;
    for (auto _ : state) {
        std::istringstream in(batch);
        std::ostringstream out;
        engine::runInteractive(level.engine(), level.ui().alerts(), in, out, game::recordingHeadCommands());
        answered += kCommandsPerBatch;
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["commands/s"] = benchmark::Counter(static_cast<double>(answered), benchmark::Counter::kIsRate);
}

// Every command is `state -`: the dump built, serialised and written as one line.
void BM_StateAnswers(benchmark::State& state) { serve(state, "state -\n"); }
BENCHMARK(BM_StateAnswers)->Unit(benchmark::kMillisecond);

// The baseline: the same dump built in-process, neither read from a line nor written as one.
void BM_DumpInProcess(benchmark::State& state) {
    BenchLevel level(1);
    std::size_t dumps = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCommandsPerBatch; ++i) benchmark::DoNotOptimize(level.engine().dumpState());
        dumps += kCommandsPerBatch;
    }
    state.counters["commands/s"] = benchmark::Counter(static_cast<double>(dumps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DumpInProcess)->Unit(benchmark::kMillisecond);

// A bot's rhythm: one step of game time, then a look at the state (two commands).
void BM_StepThenState(benchmark::State& state) { serve(state, "wait 16.667\nstate -\n"); }
BENCHMARK(BM_StepThenState)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
