// Level packs at scale: ten packs of 100 proven levels each in a pack folder.
//   BM_ShelfRead     reading and checking every pack, as the pack list does before it is
//                    shown, against bare JSON parsing of the same files (ratio game / bare)
//   BM_ProofsChecked every proof replayed in-process, as --check-level does: the proofs'
//                    virtual seconds per wall second, and the wall time per proof
//   BM_PackMarks     the pack list's marks: the packs asked for on a worker, as the window
//                    does; the time the asking takes the list (ask_ms) and the time until
//                    every proof is checked (all_s)
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "game/levels/built_in_levels.h"
#include "game/levels/pack_file.h"
#include "game/levels/pack_shelf.h"
#include "game/kit/proof_marks.h"
#include "game/replay/proof_check.h"

namespace {

constexpr int kPacks = 10;
constexpr int kLevelsEach = 100;

// The folder of ten packs, made once: each level a copy of the test pack's proven level.
class PackFolder {
public:
    PackFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-bench-packs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
        dir_ = pattern;
        std::ifstream in(std::filesystem::path(BRIMBLE_SOURCE_DIR) / "tests" / "levels" / "packs" / "proven.json");
        const nlohmann::json proven = nlohmann::json::parse(in);
        for (int p = 0; p < kPacks; ++p) {
            nlohmann::json pack = proven;
            pack["id"] = "bench-" + std::to_string(p);
            pack["levels"] = nlohmann::json(std::vector<nlohmann::json>(kLevelsEach, proven["levels"][0]));
            std::ofstream(dir_ / ("bench-" + std::to_string(p) + ".json")) << pack.dump();
        }
    }
    ~PackFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

const PackFolder& packFolder() {
    static const PackFolder folder;
    return folder;
}

// The games the proofs are replayed in find their assets, and the levels beside them, here.
void loadBuiltIn() {
    setenv("BRIMBLE_ASSETS", BRIMBLE_ASSET_DIR, 1);
    game::loadBuiltInLevels(game::levelsDirectoryBeside(BRIMBLE_ASSET_DIR));
}

void BM_ShelfRead(benchmark::State& state) {
    loadBuiltIn();
    const auto& folder = packFolder();
    SideBySide timing;
    for (auto _ : state) {
        timing.game([&] {
            auto shelf = game::readPackShelf(game::builtInPack(), {folder.path()});
            if (shelf.size() != kPacks + 1 || !shelf.back().pack) state.SkipWithError("a pack failed");
            benchmark::DoNotOptimize(shelf);
        });
        timing.bare([&] {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                std::ifstream in(entry.path());
                benchmark::DoNotOptimize(nlohmann::json::parse(in));
            }
        });
    }
    timing.report(state, "ms", 1e3);
}
BENCHMARK(BM_ShelfRead)->Unit(benchmark::kMillisecond);

void BM_ProofsChecked(benchmark::State& state) {
    loadBuiltIn();
    const auto shelf = game::readPackShelf(game::builtInPack(), {packFolder().path()});
    // The virtual time a proof plays: its waits, counted from its inputs.
    double virtualSeconds = 0;
    int proofs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& entry : shelf) {
            if (entry.builtIn || !entry.pack) continue;
            for (int place = 1; place <= static_cast<int>(entry.pack->levels.size()); ++place) {
                if (game::checkProof(*entry.pack, place).outcome != game::ProofOutcome::won) {
                    state.SkipWithError("a proof did not win");
                    return;
                }
                ++proofs;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["wall_s"] = wall;
        state.counters["ms_per_proof"] = 1e3 * wall / proofs;
        std::istringstream lines(shelf.back().pack->levels[0].proof->inputs);
        double waited = 0;
        for (std::string word; lines >> word;) {
            if (word == "wait") {
                double ms = 0;
                lines >> ms;
                waited += ms;
            }
        }
        virtualSeconds = waited / 1e3 * proofs;
        state.counters["ratio"] = virtualSeconds / wall;  // game seconds replayed per wall second
    }
}
BENCHMARK(BM_ProofsChecked)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PackMarks(benchmark::State& state) {
    loadBuiltIn();
    const auto shelf = game::readPackShelf(game::builtInPack(), {packFolder().path()});
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game::ProofMarks marks(
            [](const game::LevelPack& pack, int place) {
                return game::checkProof(pack, place).outcome == game::ProofOutcome::won;
            },
            true);
        for (const auto& entry : shelf) marks.marksOf(entry.pack);
        const auto asked = std::chrono::steady_clock::now();
        int proven = 0;
        for (const auto& entry : shelf) {
            if (entry.pack) proven += marks.awaitMarksOf(entry.pack).provenCount();
        }
        const auto done = std::chrono::steady_clock::now();
        if (proven != kPacks * kLevelsEach) state.SkipWithError("a proof did not win");
        state.counters["ask_ms"] = 1e3 * std::chrono::duration<double>(asked - start).count();
        state.counters["all_s"] = std::chrono::duration<double>(done - start).count();
    }
}
BENCHMARK(BM_PackMarks)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
