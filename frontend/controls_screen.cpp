// The controls screen, opened from the sound settings: the keys and controller buttons of each
// action (choose one, then press the new key or button), and a page where the on-screen touch
// controls are dragged into place over a sketch of the match, sized, made more or less
// see-through and mirrored for a left hand.
#include <functional>
#include <string>
#include <vector>

#include "frontend/controls_screen.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/slider.hpp"
#include "engine/render/palette.hpp"
#include "player/control_scheme.hpp"
#include "shell/managers.hpp"

namespace game {

using namespace ui_kit;

using engine::handle_of;

namespace {

void click_sound() {
    if (game::AudioManager* audio = game::Managers::_Audio.get()) audio->Play_sound("button_down");
}

// name has to return a std::string: the separator is a plain character pointer and cannot be added
// to another. An empty list gives an empty text; labels X and Y give "X / Y".
template <class T, class F>
std::string joined(const std::vector<T>& codes, F name) {
    std::string out;
    for (const T& c : codes) out += (out.empty() ? "" : " / ") + name(c);
    return out;
}

engine::ui_text& text_of(engine::button& b) {
    return *b.object().find_child("label")->get_component<engine::ui_text>();
}

// --- the bindings ---

/// Shows each action's keys and buttons, and listens for a new one once an action is chosen:
/// the next key (or controller button) down is the action's from then on; Escape cancels.
class bindings_view : public engine::component {
public:
    enum class device { keyboard, controller };
    // The two texts that show() rewrites, and the button the focus returns to after listening.
    struct row {
        engine::handle<engine::ui_text> keys, pads;
        engine::handle<engine::button> key_button;
    };
    // Indexed by the action's number; controls_screen::build fills it in the same order.
    std::array<row, game::action_count> rows;
    engine::handle<engine::scene_object> overlay;
    engine::handle<engine::ui_text> prompt;
    engine::handle<engine::focus_scope> scope;

    // Starts the wait for a's new key or button. The prompt is written before the overlay is
    // shown, and the capture begins at once instead of at the next update. Whichever device is
    // chosen, the focus comes back to the row's key button.
    void listen(action a, device d) {
        click_sound();
        listening_ = true;
        target_ = a;
        device_ = d;
        // The key or button that chose the action (pressed and let go within this tick) is not
        // the answer: the answer comes from a later tick.
        listen_tick_ = owner_scene().clock().tick;
        game::controls().set_capturing(true);
        if (auto* t = prompt.get())
            t->set_text(std::string(d == device::keyboard ? "PRESS A KEY FOR " : "PRESS A BUTTON FOR ") +
                        std::string(game::action_title(a)));
        if (auto* o = overlay.get()) o->set_active(true);
        // Back on this row when the listening ends.
        if (auto* s = scope.get())
            if (auto* b = rows[std::size_t(a)].key_button.get()) s->first = b->self_as<engine::pointer_widget>();
    }
    // Ends the listening whether it was given up, answered or disabled. It leaves held_key_,
    // held_pad_ and the capture alone, so update can keep capturing until the key comes up.
    void cancel() {
        listening_ = false;
        if (auto* o = overlay.get()) o->set_active(false);
    }
    /// The back key while listening: it cancels, unless it is a controller's button awaited
    /// for a controller binding (B may be bound too).
    void back() {
        if (!listening_ || pad_answer(engine::input())) return;
        // Escape may still be down; remembering it keeps the capture on until it is let go. take
        // handles the same press: whichever runs first clears listening_, and the other then does
        // nothing.
        if (engine::input().key_held(engine::key::escape)) held_key_ = engine::key::escape;
        cancel();
    }

    void on_enable() override { show(); }
    // update does not run while the view is disabled, so the held key and the capture are dropped
    // here; left set, the capture would outlast the screen.
    void on_disable() override {
        cancel();
        held_key_ = engine::key::none;
        held_pad_ = -1;
        game::controls().set_capturing(false);
    }
    void update() override {
        // take comes first because it may set held_key_ or held_pad_. A key bound in tick 10 and
        // found up in tick 14 therefore keeps the capture on through tick 13, though the listening
        // ended in tick 10.
        const engine::input_state& in = engine::input();
        if (listening_) take(in);
        // The key that ended the listening stays the screen's until it comes up.
        if (held_key_ != engine::key::none && !in.key_held(held_key_)) held_key_ = engine::key::none;
        if (held_pad_ >= 0 && !in.pad_held(engine::pad_button(held_pad_))) held_pad_ = -1;
        game::controls().set_capturing(listening_ || held_key_ != engine::key::none || held_pad_ >= 0);
        // The labels follow the scheme's revision, so code that changes the bindings, such as the
        // DEFAULTS button, has no need to call this view.
        if (game::controls().revision() != shown_) show();
    }

private:
    // While a controller button is awaited, B and Back are possible answers and must not cancel.
    // This looks at device_ but not at listening_, which the callers check first.
    bool pad_answer(const engine::input_state& in) const {
        return device_ == device::controller &&
            (in.pad_down(engine::pad_button::b) || in.pad_down(engine::pad_button::back));
    }
    void take(const engine::input_state& in) {
        game::control_scheme& scheme = game::controls();
        // An action chosen in tick 100 takes its answer from tick 101 on.
        if (owner_scene().clock().tick == listen_tick_) return;
        // Tested before the scans below, so a press that counts as back cancels instead of being
        // bound, save for the two buttons pad_answer lets through.
        if (in.back_pressed() && !pad_answer(in)) {
            if (in.key_held(engine::key::escape)) held_key_ = engine::key::escape;
            cancel();
            return;
        }
        if (device_ == device::keyboard) {
            // One answer per listening: of keys that go down in the same tick the lowest number
            // wins. It is stored in held_key_ before cancel, so the capture has no gap.
            for (std::size_t i = 1; i < engine::key_count; ++i) {
                if (!in.key_down(engine::key(i))) continue;
                held_key_ = engine::key(i);
                scheme.set_key(target_, held_key_);
                click_sound();
                cancel();
                return;
            }
        } else {
            // Button 0 is a valid answer here, which is why held_pad_ uses -1 for none.
            for (std::size_t i = 0; i < engine::pad_button_count; ++i) {
                if (!in.pad_down(engine::pad_button(i))) continue;
                held_pad_ = int(i);
                scheme.set_pad(target_, engine::pad_button(i));
                click_sound();
                cancel();
                return;
            }
        }
    }
    void show() {
        const game::control_scheme& scheme = game::controls();
        shown_ = scheme.revision();
        for (std::size_t i = 0; i < game::action_count; ++i) {
            if (auto* t = rows[i].keys.get()) t->set_text(joined(scheme.keys(action(i)), game::key_label));
            if (auto* t = rows[i].pads.get()) t->set_text(joined(scheme.pads(action(i)), game::pad_label));
        }
    }

    bool listening_ = false;
    action target_ = action::jump;
    device device_ = device::keyboard;
    engine::key held_key_ = engine::key::none;
    int held_pad_ = -1;
    // All bits set stands for none yet: no tick or revision count gets that high in practice.
    std::uint64_t listen_tick_ = ~std::uint64_t(0);
    std::uint64_t shown_ = ~std::uint64_t(0);
};

// --- the touch layout ---

class layout_view;

/// A part of the touch controls on the preview: dragged to move it, pressed to choose it for
/// the sliders.
class part_handle : public engine::button {
public:
    touch_part part = touch_part::jump;
    engine::handle<layout_view> view;

    bool pointer_down(const engine::ui_pointer& p) override;
    void pointer_drag(const engine::ui_pointer& p) override;
    void pointer_up(const engine::ui_pointer& p, bool over_self) override;

private:
    // From the part's centre to where the pointer took hold, so the part does not jump to the
    // pointer when a drag begins.
    engine::vec2 grab_{};
};

/// The preview's parts where the layout has them, and the sliders and switch on the chosen part.
class layout_view : public engine::component {
public:
    std::array<engine::handle<engine::scene_object>, game::touch_part_count> parts;
    engine::handle<engine::slider> size, alpha;
    engine::handle<engine::ui_text> chosen_label, hand_label;
    touch_part chosen = touch_part::jump;

    void choose(touch_part p) {
        chosen = p;
        show();
    }
    // The page's edits go through a copy and set_layout, then the preview is redrawn. Nothing is
    // saved here: a drag or a slider calls this again and again, and the saving is left to the
    // pointer's release, the toolbar buttons and on_disable.
    void change(const std::function<void(game::touch_layout&)>& edit) {
        game::touch_layout l = game::controls().layout();
        edit(l);
        game::controls().set_layout(l);
        show();
    }
    void on_enable() override { show(); }
    // The sliders' listeners do not save, so their changes are kept by this.
    void on_disable() override { game::controls().save(); }

    void show() {
        static constexpr const char* names[] = {"JOYSTICK", "JUMP BUTTON", "ATTACK BUTTON", "BLINK BUTTON"};
        const game::touch_layout& l = game::controls().layout();
        for (std::size_t i = 0; i < game::touch_part_count; ++i) {
            auto* o = parts[i].get();
            if (!o) continue;
            const touch_part p = touch_part(i);
            // The same centre that part_handle measures its grab from, so drawing and dragging
            // agree.
            o->get_component<engine::ui_rect>()->anchored_position = l.shown_centre(p);
            o->set_local_scale({l[p].size, l[p].size, 1});
            const bool on = p == chosen;
            std::vector<engine::ui_image*> images;
            // Only images with a sprite take the opacity; the ring and the joystick's zone, plain
            // colours, keep theirs.
            o->get_components_in_children<engine::ui_image>(images, true);
            for (auto* img : images)
                if (!img->sprite_name().empty()) img->colour = palette::with_alpha(palette::white, l[p].alpha);
            if (auto* ring = o->find_child("ring")) ring->set_active(on);
        }
        // Without notification, because the listeners call change, which calls show: a plain set
        // would come back here and write to the layout while it is only being shown.
        if (auto* s = size.get()) s->set_value_without_notify(l[chosen].size);
        if (auto* s = alpha.get()) s->set_value_without_notify(l[chosen].alpha);
        if (auto* t = chosen_label.get()) t->set_text(names[std::size_t(chosen)]);
        if (auto* t = hand_label.get()) t->set_text(l.left_handed ? "LEFT-HANDED: ON" : "LEFT-HANDED: OFF");
    }
};

bool part_handle::pointer_down(const engine::ui_pointer& p) {
    const bool took = engine::button::pointer_down(p);
    // With the centre at (400, 190) and the pointer at (410, 200) the grab is (10, 10); a drag to
    // (450, 230) then asks for the centre (440, 220).
    grab_ = p.position - game::controls().layout().shown_centre(part);
    if (auto* v = view.get()) v->choose(part);
    return took;
}

void part_handle::pointer_drag(const engine::ui_pointer& p) {
    const engine::vec2 at = p.position - grab_;
    if (auto* v = view.get()) v->change([&](game::touch_layout& l) { l.move_to(part, at); });
}

void part_handle::pointer_up(const engine::ui_pointer& p, bool over_self) {
    engine::button::pointer_up(p, over_self);
    game::controls().save();
}

// Puts a caption and a slider's track on one line of the toolbar. Both get the pivot {0, 0.5}, so
// that y is the middle of each and x its left edge: the caption starts at 40 and the track at 230.
engine::slider& layout_slider(engine::scene_object& parent, const char* name, const char* text, float y, float lo,
                              float hi) {
    auto& caption =
        label(parent, std::string(name) + "_label", text, 28, {0, 1}, {40, y}, {220, 44}, palette::dim_text, -1);
    caption.object().get_component<engine::ui_rect>()->pivot = {0, 0.5f};
    auto& track = parent.add_child(name);
    track.add_component<engine::ui_rect>().place({0, 1}, {230, y}, {300, 36}).pivot = {0, 0.5f};
    auto& s = slider_on(track, 44);
    s.set_range(lo, hi);
    return s;
}

// A sketch of the match behind the parts: the night sky and a floor row of blocks.
void match_sketch(engine::scene_object& page) {
    auto& sky = page.add_child("sky");
    sky.add_component<engine::ui_rect>().stretch();
    sky.add_component<engine::ui_image>("", palette::sky);
    static constexpr const char* row[] = {"cube_red",    "cube_green", "cube_blue",  "cube_yellow",
                                          "cube_gold",   "cube_red",   "cube_blue",  "cube_green",
                                          "cube_yellow", "cube_red",   "cube_green", "cube_blue"};
    // The offsets run from -407 to 407 in steps of 74, so the row is 888 wide and lies evenly
    // about the middle. The count must match the twelve names above.
    for (int i = 0; i < 12; ++i) {
        auto& b = picture(page, "block" + std::to_string(i), row[i], {0.5f, 0}, {(float(i) - 5.5f) * 74, 37}, {74, 74});
        b.colour = palette::muted_picture;
    }
}

// The part is built at its base size and show then scales it. Its anchor {0, 0} and centred pivot
// make anchored_position the part's centre measured from the page's corner, and keep that centre
// in place when the size changes.
engine::scene_object& preview_part(engine::scene_object& page, layout_view& view, touch_part p, const char* sprite) {
    const engine::vec2 size = game::touch_layout::base_size(p);
    auto& o = page.add_child(std::string(game::touch_part_id(p)));
    o.add_component<engine::ui_rect>().place({0, 0}, {0, 0}, size).pivot = {0.5f, 0.5f};
    // The chosen part's outline.
    auto& ring = o.add_child("ring");
    ring.add_component<engine::ui_rect>().stretch(-6);
    auto& ring_img = ring.add_component<engine::ui_image>("", palette::reach_ring);
    // The ring belongs to the part, so it must not catch the pointer meant for the handle.
    ring_img.raycast_target = false;
    if (p == touch_part::joystick) {
        auto& zone = o.add_component<engine::ui_image>("", palette::touch_zone);
        (void)zone;
        picture(o, "base", "joystick_base", {0, 0}, {70, 50}, {220, 220});
        picture(o, "knob", "joystick_knob", {0, 0}, {130, 110}, {100, 100});
        label(o, "caption", "JOYSTICK ZONE", 24, {0.5f, 1}, {0, -26}, {400, 32}, palette::dim_text);
    } else {
        auto& img = o.add_component<engine::ui_image>(sprite);
        img.preserve_aspect = true;
    }
    auto& h = o.add_component<part_handle>();
    h.part = p;
    h.view = view.self_as<layout_view>();
    return o;
}

void build_layout_page(engine::scene_object& panel, engine::scene_object& window) {
    auto& page = panel.add_child("layout");
    page.add_component<engine::ui_rect>().stretch();
    match_sketch(page);
    // Added before the parts, since each part's handle keeps a way back to this view.
    auto& view = page.add_component<layout_view>();
    const struct {
        touch_part part;
        const char* sprite;
    } parts[] = {{touch_part::joystick, ""},
                 {touch_part::jump, "button_jump"},
                 {touch_part::attack, "button_attack"},
                 {touch_part::blink, "button_skill"}};
    for (const auto& p : parts) view.parts[std::size_t(p.part)] = preview_part(page, view, p.part, p.sprite).self();

    auto& bar = page.add_child("toolbar");
    bar.add_component<engine::ui_rect>().place({0.5f, 1}, {0, -20}, {940, 250});
    frame(bar, "ui_panel");
    label(bar, "title", "DRAG THE CONTROLS INTO PLACE", 32, {0.5f, 1}, {0, -22}, {860, 44}, palette::title);
    auto& chosen = label(bar, "chosen", "", 28, {0, 1}, {40, -100}, {500, 40}, palette::text, -1);
    chosen.object().get_component<engine::ui_rect>()->pivot = {0, 0.5f};
    view.chosen_label = handle_of(&chosen);
    auto vh = view.self_as<layout_view>();
    auto& size = layout_slider(bar, "size", "Size", -150, game::touch_layout::min_size, game::touch_layout::max_size);
    // Reads chosen when the value changes, so the one slider serves whichever part is chosen then.
    // It goes through a handle, as the listener may outlive the view.
    size.on_value_changed.add_persistent_listener([vh](float v) {
        if (auto* lv = vh.get()) lv->change([&](game::touch_layout& l) { l[lv->chosen].size = v; });
    });
    auto& alpha =
        layout_slider(bar, "alpha", "Opacity", -205, game::touch_layout::min_alpha, game::touch_layout::max_alpha);
    alpha.on_value_changed.add_persistent_listener([vh](float v) {
        if (auto* lv = vh.get()) lv->change([&](game::touch_layout& l) { l[lv->chosen].alpha = v; });
    });
    view.size = handle_of(&size);
    view.alpha = handle_of(&alpha);

    auto& hand = push_button(
        bar, "left_handed", "ui_button", "LEFT-HANDED: OFF", {1, 1}, {-40, -80}, {320, 64},
        [vh] {
            click_sound();
            if (auto* lv = vh.get()) lv->change([](game::touch_layout& l) { l.left_handed = !l.left_handed; });
            game::controls().save();
        },
        24);
    view.hand_label = handle_of(&text_of(hand));
    push_button(
        bar, "reset", "ui_button", "RESET", {1, 1}, {-210, -160}, {150, 64},
        [vh] {
            click_sound();
            // Replaces the whole layout: all parts and the hand, not just the chosen part.
            if (auto* lv = vh.get()) lv->change([](game::touch_layout& l) { l = game::touch_layout::defaults(); });
            game::controls().save();
        },
        24);
    auto w = window.self();
    auto p = page.self();
    // Used by the DONE button and by the back key. Hiding the page disables layout_view, which
    // saves the layout.
    auto done_page = [w, p] {
        click_sound();
        if (auto* o = p.get()) o->set_active(false);
        if (auto* o = w.get()) o->set_active(true);
    };
    auto& done = push_button(bar, "done", "ui_button", "DONE", {1, 1}, {-40, -160}, {150, 64}, done_page, 24);
    focus_screen(page, 45, &done, done_page);
    page.set_active(false);
}

}  // namespace

void controls_screen::build(engine::scene_object& canvas, engine::scene_object& settings_window) {
    auto& panel = screen(canvas, "controls", true);
    auto& graph = panel.add_component<engine::state_graph>(window_behaviour());
    auto& w = panel.add_child("window");
    // Nearly the whole height: six rows a thumb's reach (88) apart, between a header line and the
    // page buttons.
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {1100, 716});
    frame(w, "ui_panel");
    label(w, "title", "CONTROLS", 44, {0, 1}, {70, -18}, {300, 58}, palette::title, -1);
    label(w, "keyboard", "KEYBOARD", 26, {0.5f, 1}, {-60, -30}, {300, 36}, palette::dim_text);
    label(w, "controller", "CONTROLLER", 26, {0.5f, 1}, {260, -30}, {300, 36}, palette::dim_text);
    // On the panel and not on the window, because the window is hidden while the layout page
    // shows; the view is disabled when the whole panel closes.
    auto& view = panel.add_component<bindings_view>();
    auto vh = view.self_as<bindings_view>();

    engine::button* first = nullptr;
    for (std::size_t i = 0; i < game::action_count; ++i) {
        const action a = action(i);
        // Six rows end at 84 + 6 * 88 = 612 of the 716, which leaves 104 for the page buttons, 88
        // tall and 12 up from the edge. A seventh action would not fit without a new height.
        const float y = -84 - float(i) * 88;
        auto& row = w.add_child(std::string(game::action_id(a)));
        row.add_component<engine::ui_rect>().place({0.5f, 1}, {0, y}, {1000, 88});
        label(row, "name", std::string(game::action_title(a)), 28, {0, 0.5f}, {20, 0}, {260, 44}, palette::text, -1)
            .object()
            .get_component<engine::ui_rect>()
            ->pivot = {0, 0.5f};
        auto& keys = push_button(
            row, "key", "ui_button", "-", {0.5f, 0.5f}, {-60, 0}, {300, 80},
            [vh, a] {
                if (auto* v = vh.get()) v->listen(a, bindings_view::device::keyboard);
            },
            24);
        auto& pads = push_button(
            row, "pad", "ui_button", "-", {0.5f, 0.5f}, {260, 0}, {300, 80},
            [vh, a] {
                if (auto* v = vh.get()) v->listen(a, bindings_view::device::controller);
            },
            24);
        view.rows[i] = {handle_of(&text_of(keys)), handle_of(&text_of(pads)), handle_of(&keys)};
        if (!first) first = &keys;
    }

    build_layout_page(panel, w);
    auto page = panel.find_child("layout")->self();
    auto window = w.self();
    push_button(
        w, "touch_layout", "ui_button", "TOUCH LAYOUT", {0.5f, 0}, {-160, 12}, {300, 88},
        [page, window] {
            click_sound();
            if (auto* o = window.get()) o->set_active(false);
            if (auto* o = page.get()) o->set_active(true);
        },
        28);
    push_button(
        w, "defaults", "ui_button", "DEFAULTS", {0.5f, 0}, {160, 12}, {300, 88},
        [] {
            click_sound();
            game::controls().reset();
        },
        28);
    auto g = handle_of(&graph);
    // Closing sends an event to the panel's state graph instead of hiding the panel directly. The
    // close icon and the back key share this.
    auto close = [g] {
        click_sound();
        if (auto* gr = g.get()) gr->send("close");
    };
    icon_button(w, "close", "icon_close", {1, 1}, {-20, -20}, 84, close);

    // Over everything while a key or button is awaited.
    auto& capture = screen(panel, "capture", true);
    auto& box = capture.add_child("box");
    box.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {720, 300});
    frame(box, "ui_panel");
    auto& prompt = label(box, "prompt", "", 36, {0.5f, 1}, {0, -70}, {660, 50}, palette::title);
    label(box, "hint", "Escape cancels", 26, {0.5f, 1}, {0, -126}, {660, 40}, palette::dim_text);
    auto& cancel = push_button(box, "cancel", "ui_button", "CANCEL", {0.5f, 0}, {0, 60}, {260, 76}, [vh] {
        click_sound();
        if (auto* v = vh.get()) v->cancel();
    });
    // Goes to back and not to cancel: B can be the very button awaited for a controller binding,
    // and cancel would throw it away.
    focus_screen(capture, 50, &cancel, [vh] {
        if (auto* v = vh.get()) v->back();
    });
    capture.set_active(false);
    // The view was made before these parts, so its handles are filled in now; listen passes over
    // one that is still empty.
    view.overlay = capture.self();
    view.prompt = handle_of(&prompt);

    // focus_screen comes before the lookup of the scope below, which would otherwise find none to
    // hand to the view.
    focus_screen(panel, 40, first, close);
    view.scope = handle_of(panel.get_component<engine::focus_scope>());
    panel.set_active(false);
    _controls = panel.self();

    // The settings window's way in.
    push_button(
        settings_window, "controls", "ui_button", "CONTROLS", {0.5f, 0}, {0, 58}, {320, 76},
        [g] {
            click_sound();
            if (auto* gr = g.get()) gr->send("open");
        },
        30);
}

}  // namespace game
