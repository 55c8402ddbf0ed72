// From a pointer move to the first presented frame that shows the dragged thing moved: the
// game holding level 1's waiting piece, against a bare SDL program that draws a sprite at
// the pointer on every motion event, over a window-filling backdrop as the game draws its
// piece over its scene ("bare", bench_bare_window follow), and on plain black ("black",
// follow-black: what the window system alone costs), one after the other in each
// iteration. The pointer moves through XTest, as a mouse would, to and fro by a few pixels,
// each move at a random moment of the game's step; the screen is read back around the
// pointer until it changes. Medians, 90th percentiles, worst cases and the ratios (game /
// bare, game / black). Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <utility>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "child_process.h"
#include "engine/render/letterbox.h"
#include "level_game.h"
#include "window_support.h"
#include "x_display_probe.h"

namespace {

constexpr int kMovesPerGrab = 30;   // well inside level 1's five seconds before the piece drops on its own
constexpr int kStepPixels = 16;     // each move, to and fro
constexpr double kGiveUpSeconds = 0.5;
constexpr auto kGameSettle = std::chrono::milliseconds(2500);  // start-up, the fade, the connection check
constexpr auto kBareSettle = std::chrono::milliseconds(500);

using Clock = std::chrono::steady_clock;

void sleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

// What the pointer does in a child's window, in content units: a click that starts play (the
// level's instruction card waits for one), then a press on the thing that follows it.
struct Target {
    std::optional<engine::Vec2> startClick;
    engine::Vec2 grab;
};

// Level 1 in-process: where its card's button is and where it offers its waiting piece.
Target levelOneTarget() {
    BenchLevel level(1);
    level.steps(150);  // the card is up
    auto piece = level.scene().waitingPiece();
    if (!piece) throw std::runtime_error("level 1 offers no piece");
    Target target{std::nullopt, {piece->view->x, piece->view->y}};
    const nlohmann::json state = level.engine().dumpState();
    for (const auto& object : state["objects"]) {
        if (object.value("button", "") == "hintButton") {
            target.startClick = engine::Vec2{object["x"].get<float>(), object["y"].get<float>()};
        }
    }
    if (!target.startClick) throw std::runtime_error("level 1 shows no card to start from");
    return target;
}

// Around the pointer, just what the moved thing crosses (the level's clock and clouds stay
// outside it).
bench::ScreenRect watchedRect(const bench::ScreenRect& window, int px, int py) {
    constexpr int kAround = 30;
    const int left = std::max(window.x, px - kAround), right = std::min(window.x + window.width, px + kStepPixels + kAround);
    const int top = std::max(window.y, py - kAround), bottom = std::min(window.y + window.height, py + kAround);
    return {left, top, right - left, bottom - top};
}

bench::ScreenRect waitForWindow(bench::XDisplayProbe& probe, pid_t pid) {
    // SDL may replace the first window it opens when it makes the renderer: the one that
    // stays is the one measured.
    std::optional<bench::ScreenRect> seen;
    for (int tries = 0; tries < 200; ++tries) {
        auto now = probe.windowOf(pid);
        if (now && seen && now->x == seen->x && now->y == seen->y && now->width == seen->width) return *now;
        seen = now;
        sleepMs(50);
    }
    throw std::runtime_error("the child's window never showed");
}

// Waits until the rectangle holds still for a while: nothing else is moving in it.
std::vector<unsigned char> stillPicture(bench::XDisplayProbe& probe, const bench::ScreenRect& rect) {
    auto before = probe.pixels(rect);
    for (int tries = 0; tries < 100; ++tries) {
        sleepMs(40);
        auto now = probe.pixels(rect);
        if (now == before) return now;
        before = std::move(now);
    }
    throw std::runtime_error("the picture around the pointer never holds still");
}

// Milliseconds from the move to the first read-back that differs; negative if none came.
double timeOneMove(bench::XDisplayProbe& probe, const bench::ScreenRect& rect, int x, int y) {
    const auto still = stillPicture(probe, rect);
    const auto start = Clock::now();
    probe.movePointer(x, y);
    for (;;) {
        if (probe.pixels(rect) != still) return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (std::chrono::duration<double>(Clock::now() - start).count() > kGiveUpSeconds) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

struct Samples {
    std::vector<double> ms;
    int missed = 0;
};

// Presses on (px, py) and moves to and fro; each move lands at a random moment.
void sampleChild(bench::XDisplayProbe& probe, const bench::Child& child, double settleMs, const Target& target,
                 std::mt19937& random, Samples& out) {
    const bench::ScreenRect window = waitForWindow(probe, child.pid());
    sleepMs(settleMs);
    const engine::Letterbox box = engine::letterboxFor(game::kContentSize, window.width, window.height);
    auto onScreen = [&](engine::Vec2 at) {
        return std::pair<int, int>{window.x + box.x + static_cast<int>(at.x * box.scale),
                                   window.y + box.y + static_cast<int>(at.y * box.scale)};
    };
    if (target.startClick) {
        const auto [cx, cy] = onScreen(*target.startClick);
        probe.movePointer(cx, cy);
        sleepMs(100);
        probe.pressButton(true);
        sleepMs(100);
        probe.pressButton(false);
        sleepMs(1500);  // the card fades away
    }
    const auto [px, py] = onScreen(target.grab);
    probe.movePointer(px, py);
    sleepMs(100);
    probe.pressButton(true);
    sleepMs(300);  // the piece jumps to the pointer
    const bench::ScreenRect rect = watchedRect(window, px, py);
    std::uniform_real_distribution<double> phase(0, engine::kStepMs);
    for (int i = 0; i < kMovesPerGrab; ++i) {
        sleepMs(phase(random));
        const double ms = timeOneMove(probe, rect, i % 2 == 0 ? px + kStepPixels : px, py);
        if (ms < 0) {
            ++out.missed;
        } else {
            out.ms.push_back(ms);
        }
    }
    probe.pressButton(false);
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

// Median, 90th percentile and worst of one side, named `side`.
void report(benchmark::State& state, const std::string& side, const Samples& samples) {
    state.counters[side + "_median_ms"] = quantile(samples.ms, 0.5);
    state.counters[side + "_p90_ms"] = quantile(samples.ms, 0.9);
    state.counters[side + "_max_ms"] = quantile(samples.ms, 1);
}

void reportRatios(benchmark::State& state, const std::string& name, const Samples& game, const Samples& bare) {
    state.counters[name + "median_ratio"] = quantile(game.ms, 0.5) / quantile(bare.ms, 0.5);
    state.counters[name + "p90_ratio"] = quantile(game.ms, 0.9) / quantile(bare.ms, 0.9);
}

void BM_InputLatencyAgainstBareWindow(benchmark::State& state) {
    if (!bench::haveDisplay(state)) return;
    bench::Scratch scratch;
    bench::XDisplayProbe probe;
    const Target piece = levelOneTarget();
    // The bare sprite starts at the window's centre and follows the pointer from anywhere.
    const Target sprite{std::nullopt, {game::kContentWidth / 2, game::kContentHeight / 2}};
    const auto overBackdrop = bench::bareWindowArgs("follow");
    const auto onBlack = bench::bareWindowArgs("follow-black");
    const double gameSettleMs = std::chrono::duration<double, std::milli>(kGameSettle).count();
    const double bareSettleMs = std::chrono::duration<double, std::milli>(kBareSettle).count();
    std::mt19937 random(1);
    Samples game, bare, black;
    int run = 0;
    for (auto _ : state) {
        auto args = scratch.gameArgs("run" + std::to_string(run++));
        args.insert(args.end(), {"--scene", "balance_level1", "--seed", "1", "--windowed"});
        {
            bench::Child child(args, bench::windowEnv());
            sampleChild(probe, child, gameSettleMs, piece, random, game);
        }
        {
            bench::Child child(overBackdrop, bench::windowEnv());
            sampleChild(probe, child, bareSettleMs, sprite, random, bare);
        }
        {
            bench::Child child(onBlack, bench::windowEnv());
            sampleChild(probe, child, bareSettleMs, sprite, random, black);
        }
    }
    if (game.ms.empty() || bare.ms.empty() || black.ms.empty()) {
        state.SkipWithError("no move reached the screen");
        return;
    }
    report(state, "game", game);
    report(state, "bare", bare);
    report(state, "black", black);
    reportRatios(state, "", game, bare);
    reportRatios(state, "black_", game, black);
    state.counters["moves"] = static_cast<double>(game.ms.size() + bare.ms.size() + black.ms.size());
    state.counters["missed"] = game.missed + bare.missed + black.missed;
}
BENCHMARK(BM_InputLatencyAgainstBareWindow)->Iterations(4)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
