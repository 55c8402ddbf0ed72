// One frame of 60 images drawn by the headless software renderer, at one and at two
// output pixels per content unit (the second draws the "@2x" images), upright or turned
// (turned images take the slower path of the software renderer).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench_support.h"

namespace {

constexpr int kImages = 60;

void BM_RenderFrame(benchmark::State& state) {
    ScratchEngine engine(static_cast<float>(state.range(0)));
    const std::array<const char*, 8> shapes = {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png", "8.png"};
    engine::Group& view = engine->scenes().view();
    for (int i = 0; i < kImages; ++i) {
        const float x = 30 + (i % 6) * 52;
        const float y = 30 + (i / 6) * 45;
        auto image = engine->newImage(view, shapes[i % shapes.size()], 40, 40, x, y);
        if (state.range(1) != 0) image->rotation = static_cast<float>(i * 7 % 90);
    }
    engine->render();  // textures loaded once, outside the timing
    for (auto _ : state) {
        engine->render();
        benchmark::ClobberMemory();
    }
    state.counters["images"] = kImages;
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"scale", "turned"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
