// The live mode serving a bot over real pipes, against a bare echo child answering lines of
// the same sizes over the same kind of pipes, interleaved line by line in one run: the
// `ratio` counter is the game's round trips' time over the bare echo's. Level 1 with its
// pieces on the field. `BM_RestoreAfterAMinute` restores a snapshot taken after a minute
// of play (`restore_ms` is one restore's round trip). `BM_DumpInProcess` is the dump alone,
// written in-process, for what the answer's writing costs beside the pipes, against the
// same dump built as a tree and serialised.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"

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

// Level 1 with its pieces on the field, in-process: the gate tapped, then 21 s of play.
void playIntoTheField(BenchLevel& level) {
    level.steps(90);
    level.engine().postTouch(engine::TouchPhase::began, 160, 395);
    level.engine().postTouch(engine::TouchPhase::ended, 160, 395);
    level.steps(21000 * 60 / 1000);
}

// The same dump as a tree, the way it was made before the writer: every object and array
// built key by key, then serialised. `dump` was read back from the writer's text, so the
// tree holds exactly the dump's values; the game's own reading of its fields is left out,
// which makes this the tree's cheapest possible cost.
nlohmann::json treeOf(const nlohmann::json& dump) {
    if (dump.is_object()) {
        nlohmann::json tree;
        for (const auto& [key, value] : dump.items()) tree[key] = treeOf(value);
        return tree;
    }
    if (dump.is_array()) {
        nlohmann::json tree = nlohmann::json::array();
        for (const auto& value : dump) tree.push_back(treeOf(value));
        return tree;
    }
    return dump;
}

// The answer to `state -` written in-process, neither read from a line nor sent on one:
// the writer (`writer_us`) against the tree path (`tree_us`: the same dump built as a tree
// and serialised), interleaved in one run; `ratio` is the tree's time over the writer's.
void BM_DumpInProcess(benchmark::State& state) {
    BenchLevel level(1);
    playIntoTheField(level);
    engine::Engine& engine = level.engine();
    const nlohmann::json dump = nlohmann::json::parse(engine.stateText(engine::kWrittenDump, -1));
    double writerSeconds = 0, treeSeconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const double start = bench::monotonicSeconds();
        const std::string written = engine.stateText(engine::kWrittenDump, -1);
        const double between = bench::monotonicSeconds();
        const std::string serialised = treeOf(dump).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        treeSeconds += bench::monotonicSeconds() - between;
        writerSeconds += between - start;
        bytes += written.size();
        benchmark::DoNotOptimize(serialised.data());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["writer_us"] = writerSeconds / iterations * 1e6;
    state.counters["tree_us"] = treeSeconds / iterations * 1e6;
    state.counters["ratio"] = writerSeconds > 0 ? treeSeconds / writerSeconds : 0;
    state.counters["answer_bytes"] = static_cast<double>(bytes) / iterations;
}
BENCHMARK(BM_DumpInProcess)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
