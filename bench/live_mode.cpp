// The live mode serving a bot over real pipes, against a bare echo child answering lines of
// the same sizes over the same kind of pipes, interleaved line by line in one run: the
// `ratio` counter is the game's round trips' time over the bare echo's. Level 1 with its
// pieces on the field. `BM_RestoreAfterAMinute` restores a snapshot taken after a minute
// of play (`restore_ms` is one restore's round trip). `BM_DumpInProcess` is the dump alone,
// built in-process, for what the answer's writing costs beside the pipes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "level_game.h"
#include "piped_child.h"

namespace {

// A minute of level 1: the gate tapped, then the pieces drop by themselves every 5 s.
const std::vector<std::string> kAMinuteOfPlay = {"wait 1500", "tap 160 395", "wait 58000"};
const std::vector<std::string> kPiecesOnTheField = {"wait 1500", "tap 160 395", "wait 21000"};

void roundTrips(benchmark::State& state, const std::vector<std::string>& setup, const std::vector<std::string>& lines) {
    bench::Scratch scratch;
    std::vector<std::string> args = scratch.gameArgs("live");
    for (const char* more : {"--headless", "--interactive", "--scene", "balance_level1", "--seed", "3"}) {
        args.push_back(more);
    }
    bench::PipedChild game(args);
    bench::PipedChild bare({BRIMBLE_BARE_ECHO});
    for (const auto& line : setup) game.ask(line);
    double gameSeconds = 0, bareSeconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& line : lines) {
            const double start = bench::monotonicSeconds();
            const std::size_t size = game.ask(line).size();
            const double between = bench::monotonicSeconds();
            bare.ask(std::to_string(size));
            bareSeconds += bench::monotonicSeconds() - between;
            gameSeconds += between - start;
            bytes += size;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["game_us"] = gameSeconds / iterations * 1e6;
    state.counters["bare_us"] = bareSeconds / iterations * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? gameSeconds / bareSeconds : 0;
    state.counters["answer_bytes"] = static_cast<double>(bytes) / iterations;
}

// Every command is `state -`: the dump built, serialised and written as one line.
void BM_StateAnswers(benchmark::State& state) { roundTrips(state, kPiecesOnTheField, {"state -"}); }
BENCHMARK(BM_StateAnswers)->Unit(benchmark::kMicrosecond)->UseRealTime();

// `state - level`: only the level section.
void BM_LevelStateAnswers(benchmark::State& state) { roundTrips(state, kPiecesOnTheField, {"state - level"}); }
BENCHMARK(BM_LevelStateAnswers)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A bot's rhythm: one step of game time, then a look at the state (two commands).
void BM_StepThenState(benchmark::State& state) {
    roundTrips(state, kPiecesOnTheField, {"wait 16.667", "state -"});
}
BENCHMARK(BM_StepThenState)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Back to a snapshot taken after a minute of play, over and over: the cost of a restore
// does not grow with the play before it.
void BM_RestoreAfterAMinute(benchmark::State& state) {
    std::vector<std::string> setup = kAMinuteOfPlay;
    setup.push_back("snapshot minute");
    roundTrips(state, setup, {"restore minute"});
    state.counters["restore_ms"] = state.counters["game_us"] / 1000;
}
BENCHMARK(BM_RestoreAfterAMinute)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The dump alone, built in-process, neither read from a line nor written as one.
void BM_DumpInProcess(benchmark::State& state) {
    BenchLevel level(1);
    for (auto _ : state) benchmark::DoNotOptimize(level.engine().dumpState(engine::DumpOptions{true}));
}
BENCHMARK(BM_DumpInProcess)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
