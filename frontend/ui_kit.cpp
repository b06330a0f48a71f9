/*
 * Builds the widgets the screens are made of, from single pictures and labels up to whole windows.
 * Each builder adds a child or components to an object it is given and returns a reference to the
 * part the caller is likeliest to adjust; the scene objects own everything made. The larger
 * builders are put together from the smaller ones, so a change to `image`, `label` or
 * `push_button` reaches nearly all of the interface. Child names such as "window", "label" and
 * "icon" are part of the contract, since screens look them up later.
 */
#include "frontend/ui_kit.hpp"

#include <algorithm>

#include "engine/graph/state_graph.hpp"
#include "engine/ui/focus.hpp"
#include "frontend/screen_graphs.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/render/palette.hpp"

namespace game::ui_kit {

namespace {
// Frames whose borders keep their size however big the panel or button is (sprite pixels).
int slice_of(const std::string& sprite) {
    // A framed sprite not listed here gets 0, as "ui_button_small" does, so a new one must be
    // added to keep its border.
    if (sprite == "ui_panel") return 4;
    if (sprite == "ui_button" || sprite == "ui_button_pressed") return 4;
    if (sprite == "role_slot") return 4;
    return 0;
}
// The slice is chosen once, from the first sprite. A later `set_sprite` does not come through
// here, so sprites swapped on one image should share a border, as the two button looks do with 4.
engine::ui_image& image(engine::scene_object& o, const std::string& sprite) {
    auto& img = o.add_component<engine::ui_image>(sprite);
    img.slice = slice_of(sprite);
    return img;
}
}  // namespace

// Unlike `picture`, this leaves `raycast_target` alone; callers whose frame should let presses
// through clear it themselves.
engine::ui_image& frame(engine::scene_object& o, const std::string& sprite) { return image(o, sprite); }

engine::scene_object& screen(engine::scene_object& parent, const std::string& name, bool modal_shade) {
    auto& o = parent.add_child(name);
    o.add_component<engine::ui_rect>().stretch();
    // `run_fade` looks for this component on the panel itself; without it a fade would run its
    // time with no visible change.
    o.add_component<engine::group_opacity>();
    if (modal_shade) o.add_component<engine::ui_image>("", palette::shade).bleed = true;  // to the screen's edges
    return o;
}

// Both `first` and `on_back` may be left out: a null `first` keeps the scope's default, and an
// empty `on_back` is stored as it is.
engine::focus_scope& focus_screen(engine::scene_object& screen_obj, int priority, engine::button* first,
                                  std::function<void()> on_back) {
    auto& scope = screen_obj.add_component<engine::focus_scope>();
    scope.priority = priority;
    if (first) scope.first = first->self_as<engine::pointer_widget>();
    scope.on_back = std::move(on_back);
    return scope;
}

engine::ui_image& picture(engine::scene_object& parent, const std::string& name, const std::string& sprite,
                          engine::vec2 anchor, engine::vec2 offset, engine::vec2 size) {
    auto& o = parent.add_child(name);
    o.add_component<engine::ui_rect>().place(anchor, offset, size);
    auto& img = image(o, sprite);
    // A picture often lies on a button, and must not catch the press meant for it.
    img.raycast_target = false;
    return img;
}

engine::ui_text& label(engine::scene_object& parent, const std::string& name, const std::string& text, float px,
                       engine::vec2 anchor, engine::vec2 offset, engine::vec2 size, engine::color c, int align) {
    auto& o = parent.add_child(name);
    o.add_component<engine::ui_rect>().place(anchor, offset, size);
    auto& t = o.add_component<engine::ui_text>(text, px, c);
    t.align = align;
    return t;
}

engine::button& push_button(engine::scene_object& parent, const std::string& name, const std::string& sprite,
                            const std::string& text, engine::vec2 anchor, engine::vec2 offset, engine::vec2 size,
                            std::function<void()> on_click, float px) {
    auto& o = parent.add_child(name);
    o.add_component<engine::ui_rect>().place(anchor, offset, size);
    image(o, sprite);
    auto& b = o.add_component<engine::button>();
    b.min_hit = {thumb_reach, thumb_reach};
    if (on_click) b.on_click.add_persistent_listener(std::move(on_click));
    // The text gets 16 units less than the button's width, so 364 on a button of 380, and sits 4
    // above the middle. An empty text makes no "label" child at all.
    if (!text.empty()) label(o, "label", text, px, {0.5f, 0.5f}, {0, 4}, {size.x - 16, size.y});
    return b;
}

engine::button& icon_button(engine::scene_object& parent, const std::string& name, const std::string& icon,
                            engine::vec2 anchor, engine::vec2 offset, float size, std::function<void()> on_click) {
    // Raised before both uses, so the button itself grows to the minimum and the icon grows with
    // it, always at 0.56 of the side: a final size of 100 gives an icon of 56.
    size = std::max(size, thumb_reach);
    auto& b = push_button(parent, name, "ui_button_small", "", anchor, offset, {size, size}, std::move(on_click));
    picture(b.object(), "icon", icon, {0.5f, 0.5f}, {0, 2}, {size * 0.56f, size * 0.56f});
    return b;
}

// The graph goes on the outer screen and works on the child "window". The result is inactive, and
// stays so until "open" is sent to it, for instance with `send_to`; contents can be added before
// that.
engine::scene_object& graph_window(engine::scene_object& canvas, const std::string& name, engine::vec2 size,
                                   const std::string& title) {
    auto& s = screen(canvas, name, true);
    s.add_component<engine::state_graph>(window_behaviour());
    auto& w = s.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, size);
    frame(w, "ui_panel");
    if (!title.empty()) label(w, "title", title, 44, {0.5f, 1}, {0, -50}, {size.x - 40, 60}, palette::title);
    s.set_active(false);
    return s;
}

// An object that is gone, or one without a graph, makes this do nothing, so callers need no check
// of their own.
void send_to(const engine::handle<engine::scene_object>& obj, const char* event) {
    if (auto* o = obj.get())
        if (auto* graph = o->get_component<engine::state_graph>()) graph->send(event);
}

engine::slider& slider_on(engine::scene_object& o, float knob_size) {
    o.add_component<engine::ui_image>("ui_slider_track");
    auto& s = o.add_component<engine::slider>();
    auto& knob = o.add_child("knob");
    auto& knob_rect = knob.add_component<engine::ui_rect>();
    // Both anchors meet at the track's left middle, so `size_delta` is the knob's full size
    // whatever the track's length. A knob of 48 on a track 40 high stands out by 8 in all.
    knob_rect.anchor_min = {0, 0.5f};
    knob_rect.anchor_max = {0, 0.5f};
    knob_rect.size_delta = {knob_size, knob_size};
    knob.add_component<engine::ui_image>("ui_slider_knob");
    s.set_handle(knob_rect);
    return s;
}

// The bar's rect is handed back through `track` without being placed: its position and size are up
// to the caller. Whatever `track` held before is overwritten.
engine::scrollbar& vertical_scrollbar(engine::scene_object& parent, const std::string& name, engine::ui_rect*& track) {
    auto& o = parent.add_child(name);
    track = &o.add_component<engine::ui_rect>();
    o.add_component<engine::ui_image>("ui_scroll_track");
    auto& bar = o.add_component<engine::scrollbar>();
    auto& thumb = o.add_child("thumb");
    auto& thumb_rect = thumb.add_component<engine::ui_rect>();
    // The thumb's anchors span the track, so `size_delta` adds to the track's size: 8 units wider,
    // and no taller.
    thumb_rect.anchor_min = {0, 0};
    thumb_rect.anchor_max = {1, 1};
    thumb_rect.size_delta = {8, 0};
    thumb.add_component<engine::ui_image>("ui_scroll_thumb");
    bar.set_handle(thumb_rect);
    bar.set_value(1);
    return bar;
}

}  // namespace game::ui_kit
