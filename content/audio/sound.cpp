#include "content/audio/sound.hpp"

#include <algorithm>
#include <future>
#include <stdexcept>
#include <string>

#include "engine/core/platform.hpp"
#include "content/audio/recipes.hpp"

namespace content::sound {
namespace {

struct catalogue {
    std::vector<std::string> names;
    std::vector<engine::pcm_clip> clips;
};

const std::vector<std::string>& all_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& r : effect_recipes()) out.emplace_back(r.name);
        for (const auto& r : music_recipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

const catalogue& cached() {
    static const catalogue c{all_names(), detail::build_all()};
    return c;
}

std::ptrdiff_t index_of(std::string_view name) {
    const auto& names = all_names();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : it - names.begin();
}

}  // namespace

namespace detail {

std::vector<engine::pcm_clip> build_all() {
    // The music loops are most of the work: each gets its own thread while the effects are
    // made here (where there are threads; one after the other where there are none).
    const auto policy = engine::has_threads ? std::launch::async : std::launch::deferred;
    std::vector<std::future<engine::pcm_clip>> music;
    for (const auto& r : music_recipes()) music.push_back(std::async(policy, r.make));
    std::vector<engine::pcm_clip> clips;
    for (const auto& r : effect_recipes()) clips.push_back(r.make());
    for (auto& f : music) clips.push_back(f.get());
    return clips;
}

}  // namespace detail

const engine::pcm_clip& clip(std::string_view name) {
    const auto i = index_of(name);
    if (i < 0) throw std::out_of_range("no sound clip named \"" + std::string(name) + "\"");
    return cached().clips[std::size_t(i)];
}

bool has_clip(std::string_view name) { return index_of(name) >= 0; }

const std::vector<std::string>& clip_names() { return all_names(); }

bool is_music(std::string_view name) {
    const auto& m = music_recipes();
    return std::any_of(m.begin(), m.end(), [&](const music_recipe& r) { return r.name == name; });
}

loop_timing music_timing(std::string_view name) {
    for (const auto& r : music_recipes())
        if (r.name == name) return r.timing;
    throw std::out_of_range("no music loop named \"" + std::string(name) + "\"");
}

}  // namespace content::sound
