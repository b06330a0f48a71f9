/*
 * Shows one gallery page at a time under a camera of its own, and swaps it for another on a key
 * press or a click. build_gallery registers the assets, sets up the camera and opens the first
 * page; from then on a component on the "gallery" object does the turning. Clicks and keys leave a
 * page number in pending_, and update() rebuilds from it. A turn destroys the old page's object
 * tree, title bar included, and builds the new one from scratch.
 */
#include "app/gallery.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/gallery_pages.hpp"
#include "content/main_scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_state.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/render/palette.hpp"

namespace app {

namespace {

using engine::key;

/// Holds the page on show and turns pages on keys and on the title bar's buttons.
class pager : public engine::component {
public:
    // Wraps an index into range, negative ones too: with 5 pages, -1 % 5 is -1, plus 5 is 4, the
    // last page, while 5 comes out as 0. There must be at least one page, since n is the divisor.
    void show(int index) {
        const int n = gallery_page_count();
        index = ((index % n) + n) % n;
        if (auto* old = root_.get()) old->destroy();
        // Set before title_bar() runs, which reads current_ for the number and the title.
        current_ = index;
        engine::scene_object& root = owner_scene().create("gallery_page");
        root_ = root.self();
        root.add_component<engine::canvas>();
        gallery::page p(root);
        gallery::pages()[std::size_t(index)].build(p);
        title_bar(p);
    }
    /// Asks for a turn by `delta` pages; it happens in this object's next update.
    void turn(int delta) { pending_ = current_ + delta; }
    int current() const { return current_; }

    void update() override {
        const auto& in = engine::input();
        if (in.key_down(key::right)) turn(+1);
        if (in.key_down(key::left)) turn(-1);
        static constexpr std::array digits{key::num1, key::num2, key::num3, key::num4, key::num5,
                                           key::num6, key::num7, key::num8, key::num9};
        // Digits past the last page do nothing. They are read after the arrows, so a digit wins
        // when both go down in one tick.
        for (std::size_t i = 0; i < digits.size() && int(i) < gallery_page_count(); ++i)
            if (in.key_down(digits[i])) pending_ = int(i);
        if (pending_) {
            const int to = *pending_;
            pending_.reset();
            show(to);
        }
    }

private:
    void title_bar(gallery::page& p) {
        auto& bar = p.root().add_child("title_bar");
        bar.add_component<engine::ui_rect>().place({0, 1}, {0, 0}, {engine::canvas::reference_w, 44});
        bar.add_component<engine::ui_image>("", palette::gallery_bar);
        const auto& entry = gallery::pages()[std::size_t(current_)];
        const std::string title = "Gallery " + std::to_string(current_ + 1) + "/" +
            std::to_string(gallery_page_count()) + ": " + entry.title +
            " \xe2\x80\x94 \xe2\x86\x90/\xe2\x86\x92 to turn pages";  // " — ←/→"
        auto& caption = bar.add_child("title");
        caption.add_component<engine::ui_rect>().stretch();
        caption.add_component<engine::ui_text>(title, 22, palette::white);
        arrow_button(bar, "previous", {0, 0.5f}, {12, 0}, "<", -1);
        arrow_button(bar, "next", {1, 0.5f}, {-12, 0}, ">", +1);
    }

    void arrow_button(engine::scene_object& bar, const char* name, engine::vec2 anchor, engine::vec2 offset,
                      const char* glyph, int delta) {
        auto& o = bar.add_child(name);
        o.add_component<engine::ui_rect>().place(anchor, offset, {32, 32});
        o.add_component<engine::ui_image>("ui_button_small");
        auto& b = o.add_component<engine::button>();
        // The button is part of the page that a turn destroys, so the click only records the turn
        // and leaves the rebuilding to update(). The handle is checked in case the pager is gone
        // by then.
        b.on_click.add_persistent_listener([h = self_as<pager>(), delta] {
            if (auto* me = h.get()) me->turn(delta);
        });
        auto& label = o.add_child("glyph");
        label.add_component<engine::ui_rect>().stretch();
        label.add_component<engine::ui_text>(glyph, 20, palette::white);
    }

    engine::handle<engine::scene_object> root_;
    int current_ = 0;
    std::optional<int> pending_;  // may be out of range: show() wraps it
};

}  // namespace

int gallery_page_count() { return int(gallery::pages().size()); }

void build_gallery(engine::scene& s) { build_gallery(s, 0); }

void build_gallery(engine::scene& s, int page) {
    // Assets come first, because building a page uses sprites by name.
    content::register_assets();
    auto& cam_obj = s.create("Gallery Camera");
    cam_obj.set_position({0, 0, -10});
    auto& cam = cam_obj.add_component<engine::camera>();
    cam.ortho_size = gallery::camera_half_height;
    cam.aspect = gallery::camera_aspect;
    cam.background = palette::gallery_backdrop;
    auto& keeper = s.create("gallery");
    // Clamped here, where show() alone would wrap: with 5 pages, 12 opens the last and -3 the
    // first.
    keeper.add_component<pager>().show(std::clamp(page, 0, gallery_page_count() - 1));
}

}  // namespace app
