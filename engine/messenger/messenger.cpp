/*
 * Keeps listeners in one table by event name and calls them synchronously, in the order they were
 * added. A channel's first live listener fixes the signature that later adds and broadcasts must
 * match. Removal marks an entry and lowers the channel's live count; the memory goes in a sweep,
 * which waits until no broadcast or bulk removal is walking the table. Listeners may therefore
 * add, remove or broadcast from inside a call.
 */
#include "engine/messenger/messenger.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/recycle.hpp"

namespace engine::messenger {
namespace {

enum class signature { none, one_int, no_args };

const char* signature_name(signature s) { return s == signature::one_int ? "one int" : "no arguments"; }

// One of the two functions is set, as kind says; the other stays empty and must not be called.
struct entry {
    listener_id id;
    signature kind;
    std::function<void(int)> with_int;
    std::function<void()> without_args;
    const void* owner;
    std::string tag;
    bool removed = false;
    // Recycled memory: a match's objects listen as each match starts.
    static void* operator new(std::size_t n) { return engine::recycled_alloc(n); }
    static void operator delete(void* p, std::size_t n) noexcept { engine::recycled_free(p, n); }
};

struct channel {
    // Entries are boxed so a listener keeps running while another one grows the vector.
    engine::recycled_vector<std::unique_ptr<entry>> entries;
    // Entries not marked removed. During a broadcast this can be lower than entries.size(), so
    // emptiness is judged by live.
    std::size_t live = 0;
    signature kind = signature::none;
};

struct table {
    std::map<std::string, channel, std::less<>> channels;
    listener_id next_id = 1;
    // Broadcasts running right now. While above 0, removals only mark entries; the outermost
    // broadcast sweeps them when it ends.
    int depth = 0;
    bool needs_sweep = false;
};

table& state() {
    static table t;
    return t;
}

// Frees entries and whole channels, so no reference to either may be in use: callers run it at
// depth 0.
void sweep(table& t) {
    for (auto it = t.channels.begin(); it != t.channels.end();) {
        std::erase_if(it->second.entries, [](const auto& e) { return e->removed; });
        it = it->second.entries.empty() ? t.channels.erase(it) : std::next(it);
    }
    t.needs_sweep = false;
}

// At depth 0 this sweeps at once, so ch and e may be gone when it returns.
void mark_removed(table& t, channel& ch, entry& e) {
    // The function itself is freed by the sweep: it may be the listener running right now.
    e.removed = true;
    // When the last live listener goes, the name is free to take listeners of the other signature,
    // even before the sweep.
    if (--ch.live == 0) ch.kind = signature::none;
    t.needs_sweep = true;
    if (t.depth == 0) sweep(t);
}

listener_id add(std::string_view name, signature kind, std::function<void(int)> with_int,
                std::function<void()> without_args, const void* owner, std::string_view tag) {
    table& t = state();
    auto it = t.channels.find(name);
    if (it == t.channels.end()) it = t.channels.emplace(std::string(name), channel{}).first;
    channel& ch = it->second;
    if (ch.kind != signature::none && ch.kind != kind)
        throw messenger_error("listener of " + std::string(signature_name(kind)) + " added to event " +
                              std::string(name) + " whose listeners take " + signature_name(ch.kind));
    // Taken after the signature check, so a refused add uses no id. Ids only grow, which lets
    // remove_owned_listener find the newest entry by the largest id.
    const listener_id id = t.next_id++;
    ch.entries.push_back(std::make_unique<entry>(
        entry{id, kind, std::move(with_int), std::move(without_args), owner, std::string(tag)}));
    ch.kind = kind;
    ++ch.live;
    return id;
}

struct broadcast_scope {
    table& t;
    explicit broadcast_scope(table& t_) : t(t_) { ++t.depth; }
    ~broadcast_scope() {
        if (--t.depth == 0 && t.needs_sweep) sweep(t);
    }
    broadcast_scope(const broadcast_scope&) = delete;
    broadcast_scope& operator=(const broadcast_scope&) = delete;
};

template <class Call>
void run(std::string_view name, signature kind, Call&& call) {
    table& t = state();
    auto it = t.channels.find(name);
    if (it == t.channels.end() || it->second.live == 0)
        throw messenger_error("broadcast of event " + std::string(name) + " with no listener");
    channel& ch = it->second;
    if (ch.kind != kind)
        throw messenger_error("broadcast of event " + std::string(name) + " with " + signature_name(kind) +
                              " but its listeners take " + signature_name(ch.kind));
    // From here to the end of the call nothing is swept, so ch and its entries stay valid. The
    // destructor lowers depth even when a listener throws.
    broadcast_scope scope(t);
    // Fixed before the first call: with 3 entries, a listener that adds a fourth does not extend
    // this loop past index 2.
    const std::size_t n = ch.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Looked up by index each time, because a listener may have grown the vector and moved its
        // storage; the boxed entry itself stays put.
        entry& e = *ch.entries[i];
        if (e.removed || e.kind != kind) continue;
        call(e);
    }
}

}  // namespace

listener_id add_listener(std::string_view name, std::function<void(int)> fn, const void* owner, std::string_view tag) {
    return add(name, signature::one_int, std::move(fn), nullptr, owner, tag);
}

listener_id add_listener(std::string_view name, std::function<void()> fn, const void* owner, std::string_view tag) {
    return add(name, signature::no_args, nullptr, std::move(fn), owner, tag);
}

bool remove_listener(std::string_view name, listener_id id) {
    table& t = state();
    auto it = t.channels.find(name);
    if (it == t.channels.end()) return false;
    for (auto& e : it->second.entries) {
        if (e->id != id || e->removed) continue;
        mark_removed(t, it->second, *e);
        return true;
    }
    return false;
}

bool remove_owned_listener(const void* owner, std::string_view tag) {
    table& t = state();
    channel* best_channel = nullptr;
    entry* best = nullptr;
    // Channels are walked by name, not by age, so the whole table is searched before the newest
    // match is known.
    for (auto& [name, ch] : t.channels)
        for (auto& e : ch.entries)
            if (!e->removed && e->owner == owner && e->tag == tag && (!best || e->id > best->id)) {
                best = e.get();
                best_channel = &ch;
            }
    if (!best) return false;
    mark_removed(t, *best_channel, *best);
    return true;
}

std::size_t remove_all_listeners(const void* owner) {
    table& t = state();
    std::size_t count = 0;
    {
        // Raises depth so that mark_removed does not sweep and erase entries or channels under
        // these loops; the sweep runs as this block closes.
        broadcast_scope defer_sweep(t);
        for (auto& [name, ch] : t.channels)
            for (auto& e : ch.entries)
                if (!e->removed && e->owner == owner) {
                    mark_removed(t, ch, *e);
                    ++count;
                }
    }
    return count;
}

void broadcast(std::string_view name, int arg) {
    run(name, signature::one_int, [arg](entry& e) { e.with_int(arg); });
}

void broadcast(std::string_view name) {
    run(name, signature::no_args, [](entry& e) { e.without_args(); });
}

std::size_t listener_count(std::string_view name) {
    table& t = state();
    auto it = t.channels.find(name);
    return it == t.channels.end() ? 0 : it->second.live;
}

void clear() {
    table& t = state();
    // Inside a broadcast, depth stays above 0 after this scope ends, and the sweep is left to the
    // outermost one.
    broadcast_scope defer_sweep(t);
    for (auto& [name, ch] : t.channels)
        for (auto& e : ch.entries)
            if (!e->removed) mark_removed(t, ch, *e);
}

}  // namespace engine::messenger
