// Messages from the host activity: whatever arrives, in whatever order, is delivered or
// dropped on the game's next tick without a crash, and no argument becomes a saved key but the
// heroes' own. The input is messages, one a line, each "object<TAB>method" with an optional
// "<TAB>argument"; the game runs on between inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "progress/saved_keys.hpp"
#include "content/main_scene.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/app_exit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/host/host_inbox.hpp"
#include "engine/input/input_state.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/frame_step.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

struct game_run {
    engine::scene scene;
    engine::ui_system ui;
    game_run() {
        engine::audio::open_silent();
        engine::seed_random(7);
        engine::input() = engine::input_state{};
        scene.load([this] { content::build_main_scene(scene); });
        engine::step_tick(scene, ui);
        engine::set_host_inbox(&scene.host());
    }
};

game_run* run = nullptr;

engine::host_message message_of(std::string_view line) {
    engine::host_message m;
    const std::size_t tab = line.find('\t');
    m.object = std::string(line.substr(0, tab));
    if (tab == std::string_view::npos) return m;
    line.remove_prefix(tab + 1);
    const std::size_t second = line.find('\t');
    m.method = std::string(line.substr(0, second));
    if (second != std::string_view::npos) m.argument = std::string(line.substr(second + 1));
    return m;
}

// Keys the game itself saves.
bool saved_by_the_game(const std::string& key) {
    for (const auto& k : game::saved_keys::all)
        if (key == k.name) return true;
    for (const auto& k : game::saved_keys::teaching)
        if (key == k.name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::to_stderr(false);
    run = new game_run;  // lives as long as the fuzzer
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        engine::host_message m = message_of(rest.substr(0, end));
        if (m.argument) arguments.push_back(*m.argument);
        engine::post_to_host_inbox(std::move(m));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    for (int i = 0; i < 3; ++i) engine::step_tick(run->scene, run->ui);
    for (const auto& a : arguments)
        if (engine::settings().has_key(a) && !saved_by_the_game(a)) std::abort();
    engine::clear_quit_request();  // a quit asked for by a message ends nothing here
    return 0;
}
