#pragma once
// Small builders for the screens: panels, labels, pictures and buttons in canvas units
// (1280 × 720, y up), placed by an anchor on the parent and an offset from it.
#include <functional>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace game::ui_kit {

/// Canvas units: the least a finger should have to hit, 44 CSS pixels on a phone 360 pixels tall
/// (half the reference height). Every button catches presses over at least this much, and icon
/// buttons are drawn at least this big.
inline constexpr float thumb_reach = 88;

/// A screen filling its parent: a group_opacity to fade it, optionally a shade behind it that
/// catches every press (a modal window).
engine::scene_object& screen(engine::scene_object& parent, const std::string& name, bool modal_shade);
/// Lets the keyboard and a controller work the screen's buttons; `first` gets the focus first.
/// `on_back`: what the back key does while the screen is the topmost one (close it, one level).
engine::focus_scope& focus_screen(engine::scene_object& screen_obj, int priority, engine::button* first = nullptr,
                                  std::function<void()> on_back = {});
/// The image of a panel or card on `o`: frames keep thin borders at any size.
engine::ui_image& frame(engine::scene_object& o, const std::string& sprite);
/// A picture at an anchor (fractions of the parent) with an offset and size.
engine::ui_image& picture(engine::scene_object& parent, const std::string& name, const std::string& sprite,
                          engine::vec2 anchor, engine::vec2 offset, engine::vec2 size);
/// A line of text (passes pointers through).
engine::ui_text& label(engine::scene_object& parent, const std::string& name, const std::string& text, float px,
                       engine::vec2 anchor, engine::vec2 offset, engine::vec2 size, engine::color c = palette::text,
                       int align = 0);
/// A button with a sprite and an optional label over it, clicking `on_click`.
engine::button& push_button(engine::scene_object& parent, const std::string& name, const std::string& sprite,
                            const std::string& text, engine::vec2 anchor, engine::vec2 offset, engine::vec2 size,
                            std::function<void()> on_click, float px = 30);
/// A square icon button (sprite over a round face).
engine::button& icon_button(engine::scene_object& parent, const std::string& name, const std::string& icon,
                            engine::vec2 anchor, engine::vec2 offset, float size, std::function<void()> on_click);

/// A window: a modal screen with a state graph that grows it in on "open" and shrinks it away
/// on "close", and a panel of `size` in its middle (the child "window") with its title on top.
/// Built closed.
engine::scene_object& graph_window(engine::scene_object& canvas, const std::string& name, engine::vec2 size,
                                   const std::string& title);
/// Sends `event` to the state graph on `obj` (nothing when it has none or is gone).
void send_to(const engine::handle<engine::scene_object>& obj, const char* event);

/// A slider: the track on `o` (which the caller has placed) and a round knob of `knob` units
/// that the value moves along it.
engine::slider& slider_on(engine::scene_object& o, float knob);

/// A vertical scrollbar (track and thumb) at the top; the caller places its rect. It starts at
/// the top (value 1).
engine::scrollbar& vertical_scrollbar(engine::scene_object& parent, const std::string& name, engine::ui_rect*& track);

}  // namespace game::ui_kit
