// One drawn frame of a busy match on the software renderer at 1280 × 720: ~150 sprites (grid
// blocks, the character, effects) and ~30 texts (world pop-ups and the UI).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"

using namespace engine;

namespace {

// The fixed content of the benchmark, built once: 150 sprites (backdrop, 144 blocks, 5 effects),
// 10 world texts and 20 UI texts. No tick runs on it, so each iteration draws the same frame.
struct busy_frame {
    scene s;
    draw_list ui;

    busy_frame() {
        const rgba colours[] = {{220, 60, 60, 255}, {60, 160, 230, 255}, {240, 200, 50, 255}, {80, 200, 90, 255}};
        for (int c = 0; c < 4; ++c) {
            image img(16, 16, colours[c]);
            // A white top row and left column on each coloured tile.
            for (int i = 0; i < 16; ++i) img.at(i, 0) = img.at(0, i) = rgba{255, 255, 255, 255};
            assets::add_sprite("bench_block_" + std::to_string(c), img);
        }
        assets::add_sprite("bench_backdrop", image(64, 36, rgba{30, 30, 60, 255}), 5);
        auto& cam = s.create("camera").add_component<camera>();
        cam.background = {0.1f, 0.1f, 0.2f, 1};
        s.create("backdrop").add_component<sprite_renderer>("bench_backdrop").object().set_position({0, 0, 10});
        for (int i = 0; i < 144; ++i) {  // a 12-column grid, 12 rows high
            auto& o = s.create("block");
            o.add_component<sprite_renderer>("bench_block_" + std::to_string(i % 4));
            // Columns are 1 apart and rows 0.55, matching the block's vertical scale. Block 13 is
            // column 1, row 1: x = -4.5, y = -2.85.
            o.set_position({-6.f + float(i % 12) + 0.5f, -3.4f + float(i / 12) * 0.55f, 0});
            o.set_local_scale({1, 0.55f, 1});
        }
        for (int i = 0; i < 5; ++i) {  // the character and spinning effects
            auto& o = s.create("fx");
            // Partly transparent, and turned by a different angle each from the second on, so
            // blending and rotation are measured too.
            o.add_component<sprite_renderer>("bench_block_1").color = {1, 1, 1, 0.6f};
            o.set_position({float(i) - 2, 1, -1});
            o.set_rotation(quat::about_z(float(i) * 17));
        }
        for (int i = 0; i < 10; ++i) {
            auto& o = s.create("popup");
            o.add_component<text_mesh>("+" + std::to_string(100 * (i + 1)), 0.4f);
            o.set_position({float(i) - 5, 2.5f, -2});
        }
        for (int i = 0; i < 20; ++i) {
            draw_item it;
            it.what = draw_item::kind::text;
            // Odd items use Chinese glyphs and even ones Latin, so both are drawn. Item 7 reads
            // "得分 8638" at x 620, y 80, in a layout of five columns and four rows.
            it.text = i % 2 ? "得分 " + std::to_string(i * 1234) : "GOLD " + std::to_string(i * 7);
            it.font_px = 28;
            it.x = 120.f + float(i % 5) * 250;
            it.y = 40.f + float(i / 5) * 40;
            ui.items.push_back(it);
        }
    }
};

void BM_DrawFrameSoftware(benchmark::State& state) {
    busy_frame f;
    auto r = renderer::offscreen(1280, 720);
    // Outside the timed loop, so the cost of filling the caches is not counted.
    r->draw_scene(f.s, f.ui);  // warm the texture and text caches
    for (auto _ : state) {
        r->draw_scene(f.s, f.ui);
        // Makes the compiler treat the drawn pixels as read, so the writes are not optimised away.
        benchmark::ClobberMemory();
    }
    // Set after the loop, outside the timing; a count far from 150 sprites or 30 texts shows that
    // the scene drawn is not the one intended.
    state.counters["sprites"] = double(r->stats().world_sprites);
    state.counters["texts"] = double(r->stats().world_texts + r->stats().ui_items);
}
BENCHMARK(BM_DrawFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
