// One physics tick with 100 resting blocks and one moving body: through the engine (scene tick,
// contact collection and delivery) and through bare Box2D, side by side, with their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/physics/reference_world.hpp"
#include "engine/physics/world.hpp"

namespace {

constexpr int columns = 10;
constexpr int rows = 10;

// The floor's top lies at y = 0 (centre -0.5, height 1), and row r has its centre at 0.5 + r. The
// 1.07 step in x puts the centres of neighbouring columns a little over one unit apart. The mover
// starts at y = 12 while the top row is centred on 9.5, so its sweep passes over the stacks.
void build_engine_scene(engine::scene& s, engine::rigid_body*& mover) {
    auto& floor = s.create("floor");
    floor.set_position({0, -0.5f, 0});
    floor.add_component<engine::box_collider>().set_size({30, 1});
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            auto& b = s.create("cube");
            b.set_position({float(c) * 1.07f - 5.f, 0.5f + float(r) * 1.0f, 0});
            b.add_component<engine::rigid_body>();
            b.add_component<engine::box_collider>();
        }
    auto& m = s.create("player");
    m.set_position({-8, float(rows) + 2, 0});
    mover = &m.add_component<engine::rigid_body>();
    // Zero gravity holds the mover at its height, and without sleep it stays simulated while the
    // blocks rest.
    mover->set_gravity_scale(0);
    mover->set_sleeping_allowed(false);
    m.add_component<engine::box_collider>().set_size({0.6f, 1.1f});
    for (int i = 0; i < 1200; ++i) s.tick();  // let the stacks settle and sleep
}

void BM_EngineTick(benchmark::State& state) {
    engine::scene s;
    engine::rigid_body* mover = nullptr;
    build_engine_scene(s, mover);
    float dir = 1;
    for (auto _ : state) {
        // Turns back only beyond 8 or -8; in between dir keeps its last value, so the speed is 4
        // one way or the other.
        if (mover->object().position().x > 8) dir = -1;
        if (mover->object().position().x < -8) dir = 1;
        mover->set_velocity({dir * 4, 0});
        s.tick();
    }
}

void BM_BareBox2DTick(benchmark::State& state) {
    engine::reference_world world(columns, rows);
    for (auto _ : state) {
        world.step();
        benchmark::DoNotOptimize(world.contact_count());
    }
}

BENCHMARK(BM_EngineTick);
BENCHMARK(BM_BareBox2DTick);

class ratio_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns_per_iter;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Both benchmarks report in the same default unit, so the ratio in main has none. A later
        // run of the same name overwrites the earlier.
        for (const auto& r : runs)
            if (r.iterations > 0) ns_per_iter[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys are the names BENCHMARK registers. If a filter leaves either benchmark out, its key
    // is missing and no ratio is printed.
    const auto e = reporter.ns_per_iter.find("BM_EngineTick");
    const auto b = reporter.ns_per_iter.find("BM_BareBox2DTick");
    if (e != reporter.ns_per_iter.end() && b != reporter.ns_per_iter.end() && b->second > 0)
        std::printf("engine tick / bare Box2D step: %.2f\n", e->second / b->second);
    benchmark::Shutdown();
    return 0;
}
