/*
 * Turns the game's advert calls into queued answers that come due a fixed number of ticks later. A
 * call picks the callback and its argument, and the mode decides whether it is queued and whether
 * it grants. Each advance counts the queue down, posts granted answers to the host inbox and, if a
 * scene was given, keeps the card in step.
 */
#include "app/advert_standin.hpp"

#include "engine/core/log.hpp"
#include "engine/host/host_inbox.hpp"
#include "shell/advert.hpp"
#include "player/roster.hpp"

namespace app {

std::optional<advert_standin::mode> advert_standin::parse(const std::string& name) {
    if (name == "grant") return mode::grant;
    if (name == "deny") return mode::deny;
    if (name == "never") return mode::never;
    return std::nullopt;
}

void advert_standin::call(std::string_view method, std::vector<engine::host_value> args) {
    engine::log::print("advert stand-in: ", engine::format_host_call(method, args));
    std::optional<answer> a;
    if (method == "unLockRole" && args.size() == 1 && std::holds_alternative<int>(args[0]))
        a = answer{answer_ticks, "SetUnLockRole", std::string(game::hero_of(std::get<int>(args[0]) + 1).key.name)};
    else if (method == "reviveRole" && args.empty()) a = answer{answer_ticks, "SetReviveRole", std::nullopt};
    // Unknown methods and calls with unexpected arguments also end here, logged but unanswered.
    if (!a) return;  // an interstitial: shown, nothing to answer
    if (mode_ == mode::never) return;
    if (mode_ == mode::deny) {
        engine::log::line("advert stand-in: the video was closed before its reward");
        // The player sees the video fail: its card says so for as long as a video would play.
        if (scene_) {
            card_.show(*scene_, "Closed before its end: no reward");
            card_.set_progress(0);
        }
        // Still queued, so that the card stays up for the full wait; advance then drops it without
        // posting.
        a->granted = false;
        pending_.push_back(std::move(*a));
        return;
    }
    if (scene_) {
        const std::string reward = a->method == "SetReviveRole" ? "Back into the match"
            : a->argument == "player1"                          ? "The ninja joins you"
            : a->argument == "player2"                          ? "The monk joins you"
                                                                : "A reward";
        card_.show(*scene_, reward);
        card_.set_progress(0);
    }
    pending_.push_back(std::move(*a));
}

void advert_standin::advance() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Decrements before testing, so an answer queued with 90 falls due on the 90th advance.
        if (--it->ticks_left > 0) {
            ++it;
            continue;
        }
        // A failed post is only logged; the answer is erased below and not retried.
        if (it->granted && !engine::post_to_host_inbox({game::host_callback_object, it->method, it->argument}))
            engine::log::warning("advert stand-in: no game to answer " + it->method);
        it = pending_.erase(it);
    }
    if (!scene_) return;
    if (pending_.empty()) {
        card_.hide();
    } else {
        // The newest answer drives the bar because its card replaced earlier ones, and with equal
        // waits it also finishes last. With 45 of 90 ticks left the bar is half full.
        card_.set_progress(1.f - float(pending_.back().ticks_left) / float(answer_ticks));
    }
}

}  // namespace app
