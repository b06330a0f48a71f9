/*
 * Turns SDL events into calls on one input_state and tracks why the app is suspended. handle_event
 * first deals with window, app and controller connection events, whatever the state, then drops
 * other input while suspended and passes the rest on by kind. Mouse and touch positions are scaled
 * to drawable pixels on the way. Reasons for suspension are bits in one mask, and side effects run
 * only when that mask becomes empty or stops being empty.
 */
#include "engine/input/devices.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/input/key_map.hpp"
#include "engine/store/settings_store.hpp"

namespace engine {

namespace {
// The header stores handles as void pointers so that it needs no SDL include; the cast back is
// made here.
SDL_GameController* as_controller(void* h) { return static_cast<SDL_GameController*>(h); }
}  // namespace

input_devices::input_devices(input_state& target) : target_(target) {}

input_devices::~input_devices() {
    for (auto& c : controllers_)
        if (c.handle) SDL_GameControllerClose(as_controller(c.handle));
}

void input_devices::set_window_size(int pixel_width, int pixel_height, int point_width, int point_height) {
    // At least 1 in each direction, because the point size may fall back to these values and
    // mouse_position divides by it.
    pixel_w_ = std::max(pixel_width, 1);
    pixel_h_ = std::max(pixel_height, 1);
    point_w_ = point_width > 0 ? point_width : pixel_w_;
    point_h_ = point_height > 0 ? point_height : pixel_h_;
}

void input_devices::set_dead_zone(float dead_zone) {
    // std::clamp would let NaN through, so it is caught first. The upper limit of 0.95 keeps the
    // divisor 1 - dead_zone_ in on_axis well above zero.
    dead_zone_ = std::isnan(dead_zone) ? 0.f : std::clamp(dead_zone, 0.f, 0.95f);
}

vec2 input_devices::mouse_position(int x, int y) const {
    // With 2560 pixels over 1280 points, a mouse x of 100 becomes 200.
    return {float(x) * float(pixel_w_) / float(point_w_), float(y) * float(pixel_h_) / float(point_h_)};
}

bool input_devices::handle_event(const void* sdl_event) {
    if (!sdl_event) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
    // These cases come before the suspended check because the events that end a suspension, and
    // controllers that come or go meanwhile, must still get through.
    switch (e.type) {
        case SDL_WINDOWEVENT: return on_window(e.window.event);
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: set_suspended(background, true); return true;
        case SDL_APP_DIDENTERFOREGROUND: set_suspended(background, false); return true;
        // Taken but not acted on: the app stays suspended until SDL reports that it has entered
        // the foreground.
        case SDL_APP_WILLENTERFOREGROUND: return true;
        case SDL_CONTROLLERDEVICEADDED: return on_controller_added(e.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED: return on_controller_removed(e.cdevice.which);
        default: break;
    }
    const bool input_event = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONDOWN ||
        e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN ||
        e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION || e.type == SDL_CONTROLLERBUTTONDOWN ||
        e.type == SDL_CONTROLLERBUTTONUP || e.type == SDL_CONTROLLERAXISMOTION || e.type == SDL_MOUSEWHEEL;
    if (!input_event) return false;
    // Dropped input still counts as used, so the loop does not try to handle it itself.
    if (suspended()) return true;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The full-screen keys are the window's: they press nothing in the game.
            if (e.key.keysym.sym == SDLK_F11 ||
                ((e.key.keysym.mod & KMOD_ALT) != 0 &&
                 (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)))
                return true;
            return on_key(e.key.keysym.sym, e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL's copies of touches would make every finger a second pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            // Wheel events are reported at this position, so it is kept up to date by clicks as
            // well as motion.
            mouse_at_ = mouse_position(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) target_.pointer_down(-1, mouse_position(e.button.x, e.button.y));
            else target_.pointer_up(-1, mouse_position(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_at_ = mouse_position(e.motion.x, e.motion.y);
            target_.pointer_move(-1, mouse_at_);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL reverses the sign for a flipped wheel; negating it gives both settings the same
            // meaning.
            const float notches = float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            // A purely horizontal turn has y 0 and leaves the stored wheel position alone.
            if (notches != 0) target_.turn_wheel(mouse_at_, notches);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // These are touches SDL makes out of the mouse, which already feeds pointer -1.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const auto step = e.type == SDL_FINGERDOWN ? finger_step::down
                : e.type == SDL_FINGERUP               ? finger_step::up
                                                       : finger_step::motion;
            return on_finger(step, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return on_button(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        // Only axis motion gets here: every other type admitted by input_event has a case above.
        default: return on_axis(e.caxis.which, e.caxis.axis, e.caxis.value);
    }
}

bool input_devices::on_key(std::int32_t keycode, int scancode, bool down, bool repeat) {
    // Auto-repeat is no new press; it is used up here.
    if (repeat) return true;
    // A phone's back button is the back key alone (Escape is one as the input takes it).
    const bool phone_back = keycode == SDLK_AC_BACK || scancode == SDL_SCANCODE_AC_BACK;
    // Done before the key lookup, so the back flag is set even if the lookup finds no key.
    if (down && phone_back) target_.press_back();
    const key k = key_from_sdl(keycode, scancode);
    if (k == key::none) return true;
    if (down) target_.press(k);
    else target_.release(k);
    return true;
}

bool input_devices::on_finger(finger_step step, std::int64_t finger_id, float x, float y) {
    // Touch coordinates are fractions of the drawable: x 0.5 on a width of 1280 is pixel 640.
    const vec2 pos{x * float(pixel_w_), y * float(pixel_h_)};
    const int id = finger_slot(finger_id, step == finger_step::down);
    // A motion or lift without a known finger, such as one that was down when the app was
    // suspended, has no pointer to act on.
    if (id < 0) return true;
    switch (step) {
        case finger_step::down: target_.pointer_down(id, pos); break;
        case finger_step::motion: target_.pointer_move(id, pos); break;
        case finger_step::up:
            target_.pointer_up(id, pos);
            // Forgets the finger only after pointer_up has used its id. SDL may send the same
            // finger id again for a later touch.
            std::erase_if(fingers_, [&](const auto& f) { return f.first == finger_id; });
            break;
    }
    return true;
}

// Maps SDL's finger ids to small pointer ids from 0. If fingers 0 and 1 are down, 0 lifts and
// another lands in the same tick, the new one gets 2, since pointer 0 is still reporting its
// release; after begin_tick, 0 can be given out again.
int input_devices::finger_slot(std::int64_t finger_id, bool create) {
    for (const auto& [finger, id] : fingers_)
        if (finger == finger_id) return id;
    if (!create) return -1;
    // The lowest id that is neither held nor still reporting its release this tick.
    auto taken = [&](int id) {
        const auto& ps = target_.pointers();
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }) ||
            std::any_of(ps.begin(), ps.end(), [&](const pointer& p) { return p.id == id; });
    };
    int id = 0;
    while (taken(id)) ++id;
    fingers_.emplace_back(finger_id, id);
    return id;
}

bool input_devices::on_window(int change) {
    switch (change) {
        case SDL_WINDOWEVENT_MINIMIZED:
        // Minimised and hidden share one bit, so a restored, maximised or shown event clears
        // either.
        case SDL_WINDOWEVENT_HIDDEN: set_suspended(minimised, true); return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: set_suspended(minimised, false); return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: set_suspended(unfocused, true); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: set_suspended(unfocused, false); return true;
        default: return false;
    }
}

// Adds or removes one reason. Losing focus and then being minimised gives 4, then 5; restoring
// gives 4, still suspended, and only regaining focus gives 0 and resumes.
void input_devices::set_suspended(std::uint8_t reason, bool on) {
    const bool was = suspended();
    suspend_reasons_ = std::uint8_t(on ? suspend_reasons_ | reason : suspend_reasons_ & ~reason);
    // A change among reasons that leaves the app suspended must not repeat the release, the pause
    // or the flush.
    if (was == suspended()) return;
    if (suspended()) {
        // Nothing stays held while the player is away: the keys may come up elsewhere.
        target_.release_all();
        // Clears this class's own copies as well. Releases that arrive during suspension are
        // dropped, so a stale held flag would make any_holds keep that button down later.
        for (auto& c : controllers_) {
            c.held = {};
            c.stick = 0;
        }
        // The lifts of these fingers may be dropped too, and leftover entries would keep their ids
        // taken.
        fingers_.clear();
        audio::set_paused(true, audio::pause_reason::suspended);
        log::line("input: suspended");
        // An app in the background may be killed without a word: the saved values go to disk now.
        if (settings().is_open()) settings().flush();
    } else {
        audio::set_paused(false, audio::pause_reason::suspended);
        log::line("input: resumed");
    }
}

}  // namespace engine
