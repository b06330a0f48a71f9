#include "content/audio/sound.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/platform.hpp"
#include "content/audio/recipes.hpp"

namespace content::sound {
namespace {

const std::vector<std::string>& all_names() {
    // This order is relied on by every index below and by build_all(): a position less than the
    // effect count is an effect, and subtracting that count gives the music index.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& r : effect_recipes()) out.emplace_back(r.name);
        for (const auto& r : music_recipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

std::vector<engine::pcm_clip> make_effects() {
    std::vector<engine::pcm_clip> clips;
    for (const auto& r : effect_recipes()) clips.push_back(r.make());
    return clips;
}

// Where there are threads the clips are made on threads of their own; where there are none
// (a web page) they are made at once, one after the other.
constexpr auto policy = engine::has_threads ? std::launch::async : std::launch::deferred;

/// The clips being made or made: each part starts once, the first time it is asked for.
struct catalogue {
    std::once_flag effects_started, music_started;
    std::shared_future<std::vector<engine::pcm_clip>> effects;
    std::vector<std::shared_future<engine::pcm_clip>> music;

    void start_effects() {
        std::call_once(effects_started, [this] {
            effects = std::async(policy, make_effects).share();
            if (!engine::has_threads) effects.get();
        });
    }
    void start_music() {
        std::call_once(music_started, [this] {
            for (const auto& r : music_recipes()) {
                music.push_back(std::async(policy, r.make).share());
                if (!engine::has_threads) music.back().get();
            }
        });
    }
};

catalogue& making() {
    // The recipes and names are built before the catalogue, so they outlive it: a thread still
    // making a clip at exit finds them in place while the catalogue waits for it.
    (void)all_names();
    static catalogue c;
    return c;
}

std::ptrdiff_t index_of(std::string_view name) {
    const auto& names = all_names();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : it - names.begin();
}

std::size_t index_or_throw(std::string_view name) {
    const auto i = index_of(name);
    if (i < 0) throw std::out_of_range("no sound clip named \"" + std::string(name) + "\"");
    return std::size_t(i);
}

template <class T>
bool done(const std::shared_future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

namespace detail {

std::vector<engine::pcm_clip> build_all() {
    // The music loops are most of the work: each gets its own thread while the effects are
    // made here (where there are threads; one after the other where there are none).
    std::vector<std::future<engine::pcm_clip>> music;
    for (const auto& r : music_recipes()) music.push_back(std::async(policy, r.make));
    std::vector<engine::pcm_clip> clips = make_effects();
    for (auto& f : music) clips.push_back(f.get());
    return clips;
}

}  // namespace detail

void start_making() {
    making().start_effects();
    making().start_music();
}

const engine::pcm_clip& clip(std::string_view name) {
    const std::size_t i = index_or_throw(name);
    auto& c = making();
    const std::size_t effects = effect_recipes().size();
    if (i < effects) {
        c.start_effects();
        // One task makes all the effects, so asking for one waits for the whole batch. The
        // reference points into the shared state held by the catalogue, so it outlasts this call.
        return c.effects.get()[i];
    }
    c.start_music();
    // With 10 effects, for example, the second loop has index 11 and is read from music[1]. An
    // exception thrown by the recipe comes out of get() here.
    return c.music[i - effects].get();
}

// Starts nothing itself: the answer stays false until another call has started that group. An
// unknown name throws.
bool ready(std::string_view name) {
    const std::size_t i = index_or_throw(name);
    auto& c = making();
    const std::size_t effects = effect_recipes().size();
    if (i < effects) return c.effects.valid() && done(c.effects);
    return i - effects < c.music.size() && done(c.music[i - effects]);
}

double length(std::string_view name) {
    const std::size_t i = index_or_throw(name);
    const std::size_t effects = effect_recipes().size();
    // An effect's length is known only from its samples, so this may block while effects are made;
    // a loop's comes from its tempo grid without rendering.
    return i < effects ? clip(name).duration() : music_recipes()[i - effects].timing.seconds;
}

bool has_clip(std::string_view name) { return index_of(name) >= 0; }

const std::vector<std::string>& clip_names() { return all_names(); }

bool is_music(std::string_view name) {
    const auto& m = music_recipes();
    return std::any_of(m.begin(), m.end(), [&](const music_recipe& r) { return r.name == name; });
}

const std::vector<std::string>& foreground_clips() {
    static const std::vector<std::string> names{"player_hurt", "player_die", "new_best"};
    return names;
}

// Effect names throw too, since only loops have a timing.
loop_timing music_timing(std::string_view name) {
    for (const auto& r : music_recipes())
        if (r.name == name) return r.timing;
    throw std::out_of_range("no music loop named \"" + std::string(name) + "\"");
}

}  // namespace content::sound
