// How long the whole sound catalogue takes to synthesize, and which parts cost the most.
#include <benchmark/benchmark.h>

#include "content/audio/recipes.hpp"
#include "content/audio/sound.hpp"

namespace {

// Everything, as the game builds it on first use (music loops on their own threads).
void BM_BuildAll(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = content::sound::detail::build_all();
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_BuildAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& r : content::sound::effect_recipes()) {
            auto clip = r.make();
            benchmark::DoNotOptimize(clip.samples.data());
        }
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

void BM_MusicLoop(benchmark::State& state) {
    const auto& recipe = content::sound::music_recipes()[std::size_t(state.range(0))];
    state.SetLabel(std::string(recipe.name));
    for (auto _ : state) {
        auto clip = recipe.make();
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(BM_MusicLoop)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
