/*
 * Builds the information panel, the records screen with its table and chart, the button for
 * watching the best run and the mark over a replay, and opens and closes the two windows. Widgets
 * are created once, up to the number of matches kept, and reached through handles. Each opening
 * refills them: records_view reads the match history, and controls_lines the current key bindings.
 * The open and close methods only send events to the windows' state graphs. The information panel
 * has to be built before the records button, which goes into its window.
 */
#include <algorithm>
#include <array>
#include <ctime>
#include <string>

#include "frontend/how_to_screen.hpp"

#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_mask.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/how_to_icons.hpp"
#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"
#include "records/records.hpp"
#include "engine/input/input_state.hpp"
#include "engine/render/palette.hpp"
#include "player/control_scheme.hpp"
#include "player/roster.hpp"

namespace game {

using namespace ui_kit;

using engine::handle_of;

namespace {

constexpr float row_h = 38;
// Exactly seven rows of 38, so no row is cut at the lower edge when the table is scrolled to the
// top, apart from the 4 units of padding above the first.
constexpr float table_h = 266;
// One bar for each match the history can keep, so the chart covers the same matches as the table.
constexpr int chart_bars = int(game::match_history::kept);

struct column {
    const char* heading;
    float x;  // the column's left edge in the table
    float width;
};
// Each x is the sum of the widths before it, and the last column ends at 890 + 130 = 1020, the
// table width in build_table. The order must match the texts array in records_view::refresh, which
// is paired with it by index.
constexpr std::array<column, 7> columns{{{"DATE", 0, 190},
                                         {"HERO", 190, 150},
                                         {"SCORE", 340, 160},
                                         {"TIME", 500, 120},
                                         {"CHAINS", 620, 130},
                                         {"BIGGEST", 750, 140},
                                         {"GOLD", 890, 130}}};

std::string date_text(std::int64_t when) {
    const std::time_t t = std::time_t(when);
    std::tm local{};
    // localtime_r fills the caller's struct and returns null when the time can't be converted; the
    // table then shows a dash.
    if (!localtime_r(&t, &local)) return "-";
    char buf[32];
    std::strftime(buf, sizeof buf, "%d %b %H:%M", &local);
    return buf;
}

std::string time_text(int seconds) {
    // Pads the seconds by hand: 125 gives "2:05". Minutes are not turned into hours, so 3725 gives
    // "62:05".
    return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

// Fills the table and the chart from the records each time the screen opens.
class records_view : public engine::component {
public:
    // Parallel to rows: cells[i] holds the texts of rows[i], so build_table must push to both
    // together.
    std::vector<std::array<engine::handle<engine::ui_text>, columns.size()>> cells;  // newest first
    std::vector<engine::handle<engine::scene_object>> rows;
    engine::handle<engine::ui_rect> table;
    engine::handle<engine::scrollbar> scroll;
    std::vector<engine::handle<engine::ui_rect>> bars;
    std::vector<engine::handle<engine::ui_image>> bar_looks;
    engine::handle<engine::ui_text> summary, empty, best_label;
    engine::handle<engine::ui_rect> best_marker;
    float chart_w = 0, chart_h = 0;

    void on_enable() override {
        refresh();
        if (auto* bar = scroll.get()) bar->set_value(1);  // the newest at the top
    }

    void refresh() {
        // The history is read with its newest entry last. The table walks it backwards and the
        // chart forwards, so the same match sits at opposite ends of the two.
        const auto& all = game::records().history().entries();
        const std::size_t n = all.size();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto* row = rows[i].get();
            if (!row) continue;
            row->set_active(i < n);
            // Must come before the index below: for i >= n, the unsigned n - 1 - i would wrap
            // round.
            if (i >= n) continue;
            // With three matches, row 0 shows entry 2, the newest, and row 2 shows entry 0.
            const game::match_entry& e = all[n - 1 - i];
            const std::string texts[] = {date_text(e.date),        std::string(game::hero_of(e.role).name),
                                         std::to_string(e.score),  time_text(e.seconds),
                                         std::to_string(e.chains), std::to_string(e.biggest_chain),
                                         std::to_string(e.gold)};
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (auto* t = cells[i][c].get()) t->set_text(texts[c]);
        }
        // The scroll range follows the rows in use: three matches give 3 * 38 + 8 = 122 units. An
        // empty history still counts as one row. The 8 covers the 4 units above the first row and
        // as many below the last.
        if (auto* r = table.get()) r->size_delta.y = float(std::max<std::size_t>(n, 1)) * row_h + 8;

        int best = 0;
        std::size_t best_at = 0;
        long long total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            total += all[i].score;
            // The strict comparison keeps the earliest of equal bests: scores of 50, 80 and 80
            // leave best_at at 1. If no score is above zero, best stays 0 and nothing is marked as
            // best below.
            if (all[i].score > best) best = all[i].score, best_at = i;
        }
        // Oldest on the left, each bar as tall as its score against the best.
        const float step = chart_w / float(chart_bars);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            auto* r = bars[i].get();
            if (!r) continue;
            r->object().set_active(i < n);
            if (i >= n) continue;
            // Guards the division when no match has scored. A score of 400 against a best of 800
            // gives 0.5, a bar 65 units high in the chart of 130.
            const float k = best > 0 ? float(all[i].score) / float(best) : 0;
            r->anchored_position = {float(i) * step + step / 2, 0};
            // Leaves 6 units between neighbouring bars, and keeps even a score of zero visible as
            // a bar 3 units high.
            r->size_delta = {std::max(4.f, step - 6), std::max(3.f, k * chart_h)};
            if (auto* look = bar_looks[i].get())
                look->colour = i == best_at && best > 0 ? palette::chart_best : palette::chart_bar;
        }
        if (auto* m = best_marker.get()) {
            m->object().set_active(n > 0 && best > 0);
            // The marker is 40 high and centred on this point, so its lower edge is 6 units above
            // the tallest bar, which is always the best match's own.
            m->anchored_position = {float(best_at) * step + step / 2, chart_h + 26};
        }
        if (auto* t = best_label.get()) t->set_text(n ? "BEST " + std::to_string(best) : "");
        // Testing n first also keeps the average from dividing by zero. The average is a whole
        // number, cut rather than rounded: 100 and 101 give 100.
        if (auto* t = summary.get())
            t->set_text(n ? std::to_string(n) + (n == 1 ? " MATCH" : " MATCHES") + "   AVERAGE " +
                                std::to_string(total / (long long)n) + "   BEST " + std::to_string(best)
                          : "");
        if (auto* t = empty.get()) t->object().set_active(n == 0);
    }
};

engine::ui_rect& box(engine::scene_object& parent, const std::string& name, engine::vec2 anchor, engine::vec2 pivot,
                     engine::vec2 at, engine::vec2 size) {
    auto& o = parent.add_child(name);
    auto& r = o.add_component<engine::ui_rect>();
    // With both anchors on one point, size_delta is the full size of the box, and the position
    // runs from that point to the pivot.
    r.anchor_min = r.anchor_max = anchor;
    r.pivot = pivot;
    r.anchored_position = at;
    r.size_delta = size;
    return r;
}

void build_table(engine::scene_object& w, records_view& view) {
    constexpr float left = 44, width = 1020;
    for (const column& c : columns) {
        label(w, std::string("head_") + c.heading, c.heading, 24, {0, 1}, {left + c.x, -108}, {c.width, 34},
              palette::title);
    }
    auto& view_obj = w.add_child("table_view");
    auto& view_rect = view_obj.add_component<engine::ui_rect>();
    view_rect.anchor_min = view_rect.anchor_max = {0, 1};
    view_rect.pivot = {0, 1};
    view_rect.anchored_position = {left, -146};
    view_rect.size_delta = {width, table_h};
    // Clips the rows to the view; without it, those scrolled out would show over the headings and
    // the chart.
    view_obj.add_component<engine::ui_mask>();
    auto& scroller = view_obj.add_component<engine::scroll_view>();
    auto& content_obj = view_obj.add_child("rows");
    auto& content_rect = content_obj.add_component<engine::ui_rect>();
    // Hangs from the view's top edge with its pivot there, so that when refresh changes the height
    // the rows grow downwards and the first stays in place.
    content_rect.anchor_min = {0, 1};
    content_rect.anchor_max = {1, 1};
    content_rect.pivot = {0.5f, 1};
    content_rect.size_delta = {0, row_h};
    view.table = handle_of(&content_rect);
    // Rows for the largest possible history are made here, hidden. refresh only fills and shows
    // them, so opening the screen creates no objects.
    for (std::size_t i = 0; i < game::match_history::kept; ++i) {
        auto& row =
            box(content_obj, "row" + std::to_string(i), {0, 1}, {0, 1}, {0, -float(i) * row_h - 4}, {width, row_h});
        if (i % 2 == 0) row.object().add_component<engine::ui_image>("", palette::row_stripe);
        std::array<engine::handle<engine::ui_text>, columns.size()> cells;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Column 2 is SCORE, the one set in the brighter text colour; it follows the order of
            // the columns array.
            auto& t = label(row.object(), columns[c].heading, "", 24, {0, 0.5f}, {columns[c].x, 0},
                            {columns[c].width, row_h}, c == 2 ? palette::text : palette::dim_text);
            cells[c] = handle_of(&t);
        }
        view.cells.push_back(cells);
        view.rows.push_back(row.object().self());
        row.object().set_active(false);
    }
    scroller.set_content(content_rect);

    // A scrollbar beside the rows, for the arrows and the d-pad as much as for a drag.
    engine::ui_rect* track = nullptr;
    // vertical_scrollbar hands back its track through the last argument, which is why the pointer
    // starts null and is used only after this call.
    auto& bar = vertical_scrollbar(w, "Scrollbar Records", track);
    // Takes the same top and height as the table view, 12 units to the right of its edge.
    track->place({0, 1}, {left + width + 12, -146}, {24, table_h});
    scroller.set_scrollbar(bar);
    view.scroll = handle_of(&bar);

    auto& none = label(w, "empty", "No matches yet: play one and it shows here.", 28, {0.5f, 1}, {0, -260}, {900, 40},
                       palette::dim_text);
    view.empty = handle_of(&none);
}

void build_chart(engine::scene_object& w, records_view& view) {
    constexpr float width = 1000, height = 130;
    // refresh scales the bars with these two, so they must equal the size of the chart box made
    // below.
    view.chart_w = width;
    view.chart_h = height;
    auto& chart = box(w, "chart", {0.5f, 0}, {0.5f, 0}, {0, 70}, {width, height});
    // Lines at 32.5, 65, 97.5 and 130 units. As the best score fills the full height, they stand
    // for a quarter, half, three quarters and all of it.
    for (int line = 1; line <= 4; ++line) {
        auto& g = box(chart.object(), "grid" + std::to_string(line), {0, 0}, {0, 0.5f}, {0, height * float(line) / 4},
                      {width, 2});
        g.object().add_component<engine::ui_image>("", palette::chart_grid);
    }
    auto& base = box(chart.object(), "base", {0, 0}, {0, 0.5f}, {0, 0}, {width, 3});
    base.object().add_component<engine::ui_image>("", palette::chart_base);
    for (int i = 0; i < chart_bars; ++i) {
        // The position and size are only placeholders; refresh sets both for each bar that has a
        // match.
        auto& bar = box(chart.object(), "bar" + std::to_string(i), {0, 0}, {0.5f, 0}, {0, 0}, {10, 10});
        auto& look = bar.object().add_component<engine::ui_image>("", palette::chart_bar);
        view.bars.push_back(handle_of(&bar));
        view.bar_looks.push_back(handle_of(&look));
        bar.object().set_active(false);
    }
    // A child of the chart, with the same left-bottom anchor as the bars, so refresh can place it
    // with the same step.
    auto& marker = box(chart.object(), "best", {0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    marker.object().add_component<engine::ui_image>("icon_trophy").preserve_aspect = true;
    view.best_marker = handle_of(&marker);
    auto& best = label(w, "best_label", "", 26, {1, 0}, {-150, 226}, {260, 36}, palette::chart_best);
    view.best_label = handle_of(&best);
    auto& summary = label(w, "summary", "", 24, {0.5f, 0}, {0, 34}, {1000, 34}, palette::dim_text);
    view.summary = handle_of(&summary);
}

// The lines of the information panel, top to bottom: a heading is marked by a leading '#'.
const char* const info_lines[] = {
    "# Survive the falling blocks",
    "Blocks drop onto the twelve columns and stack up.",
    "Jump from block to block: you can only jump from blocks,",
    "and the floor, iron blocks, shells and explosions are deadly.",
    "A block landing on you, or a new one that finds you in its",
    "way, costs health. At zero health the run is over.",
    "# Break chains",
    "Hit a block to break it with its chain: the neighbours of",
    "the same colour. Gold, bombs and iron join any chain.",
    "A chain of n blocks scores n x 100 x n / 10.",
    "Chains of 5 to 8 drop a power-up; 9 or more heal you.",
    "Gold blocks burst into coins worth 2 gold each.",
    "# Controls",
    // The controls' lines are written from the bindings as they stand (controls_lines).
    "Run:",
    "Jump:",
    "Attack:",
    "Blink (the mage):",
    "Pause:",
    "Menus:",
    "# Heroes",
    "The knight is always ready. The mage is bought with gold;",
    "the ninja and the monk are unlocked by watching a video",
    "once you have saved up their price.",
    "# Credits",
    "Design, code, art, sound and music: the Chromafall team.",
    "Made with SDL2 and Box2D.",
};

// The controls' lines of the panel, written each time it opens from the keys and buttons bound
// now; on a touch screen they name the on-screen controls alone.
class controls_lines : public engine::component {
public:
    // The first part serves twice: line_for picks the wording by it, and write puts it back at the
    // head of the text.
    std::vector<std::pair<std::string, engine::handle<engine::ui_text>>> lines;  // its start, its text

    void on_enable() override { write(); }
    void update() override {
        // Rewrites the lines while the panel is open if a binding changes or touch input is first
        // seen; otherwise a frame costs two comparisons.
        if (game::controls().revision() != revision_ || engine::input().touch_seen() != touch_) write();
    }

private:
    void write() {
        const game::control_scheme& c = game::controls();
        revision_ = c.revision();
        // Has to be set before the loop, because line_for chooses between the touch and the key
        // wording by touch_.
        touch_ = engine::input().touch_seen();
        for (auto& [start, text] : lines)
            if (auto* t = text.get()) t->set_text(start + " " + line_for(start, c));
    }
    // Up to three keys, then the controller's buttons, as a list.
    static std::string keys_of(const game::control_scheme& c, game::action a) {
        // Each part ends with a comma and a space so that the caller's "or the ..." can follow.
        // Keys SPACE and W with pad button A give "SPACE, W, A on a pad, ".
        std::string out;
        const auto& keys = c.keys(a);
        for (std::size_t i = 0; i < keys.size() && i < 3; ++i) out += game::key_label(keys[i]) + ", ";
        const auto& pads = c.pads(a);
        // Names at most two pad buttons. " or " goes only between them, so with three bound the
        // second still closes the list with " on a pad, ".
        for (std::size_t i = 0; i < pads.size() && i < 2; ++i)
            out += game::pad_label(pads[i]) + (i + 1 < pads.size() && i + 1 < 2 ? " or " : " on a pad, ");
        return out;
    }
    std::string line_for(const std::string& start, const game::control_scheme& c) const {
        using game::action;
        if (start == "Run:") {
            if (touch_) return "the joystick, lower left.";
            const auto& l = c.keys(action::run_left);
            const auto& r = c.keys(action::run_right);
            std::string out;
            // Pairs the keys by position, first left with first right, and stops at the shorter
            // list or after two: A / D, LEFT / RIGHT.
            for (std::size_t i = 0; i < l.size() && i < r.size() && i < 2; ++i)
                out += game::key_label(l[i]) + " / " + game::key_label(r[i]) + ", ";
            return out + "a stick or the joystick.";
        }
        if (start == "Jump:") return touch_ ? "the arrow button." : keys_of(c, action::jump) + "or the arrow button.";
        if (start == "Attack:")
            return touch_ ? "the sword button." : keys_of(c, action::attack) + "or the sword button.";
        if (start == "Blink (the mage):")
            return touch_ ? "the lightning button." : keys_of(c, action::blink) + "or the lightning button.";
        if (start == "Pause:")
            return touch_ ? "the pause button, upper right." : keys_of(c, action::pause) + "or the pause button.";
        // Reached by "Menus:", the one start in is_controls_line without a test above. Its wording
        // is fixed, not read from the bindings.
        return touch_ ? "tap a button; the back button closes." : "arrows or the d-pad to choose, ENTER or A to press.";
    }
    std::uint64_t revision_ = ~std::uint64_t(0);
    bool touch_ = false;
};

bool is_controls_line(const char* line) {
    for (const char* start : {"Run:", "Jump:", "Attack:", "Blink (the mage):", "Pause:", "Menus:"})
        if (std::string_view(line) == start) return true;
    return false;
}

void build_info_panel(engine::scene_object& canvas, button_controller& c, how_to_screen& me) {
    auto& st = graph_window(canvas, "state", {1120, 600}, "HOW TO PLAY");
    // Dereferenced without a check: graph_window must have made a child named "window".
    auto& w = *st.find_child("window");
    auto& view_obj = w.add_child("view");
    auto& view_rect = view_obj.add_component<engine::ui_rect>();
    view_rect.anchor_min = {0, 0};
    view_rect.anchor_max = {1, 1};
    // Nine whole lines between the title and the RECORDS button, and the scrollbar's track
    // beside exactly them.
    constexpr float line_h = 40, shown_lines = 9, view_y = -10;
    // The anchors span the window, so this is what is taken off its size: 600 - 9 * 40 = 240 less
    // in height leaves 360. The 600 must follow the height given to graph_window.
    view_rect.size_delta = {-120, -(600 - shown_lines * line_h)};
    view_rect.anchored_position = {-20, view_y};
    view_obj.add_component<engine::ui_mask>();
    auto& view = view_obj.add_component<engine::scroll_view>();
    auto& content_obj = view_obj.add_child("content");
    auto& content_rect = content_obj.add_component<engine::ui_rect>();
    // Taken from the array's length, so an added line lengthens the scroll range by itself: the 26
    // lines here give 1040 units.
    const float height = float(std::size(info_lines)) * line_h;
    content_rect.anchor_min = {0, 1};
    content_rect.anchor_max = {1, 1};
    content_rect.pivot = {0.5f, 1};
    content_rect.size_delta = {0, height};
    float y = 0;
    int n = 0;
    // Sits on the panel's outer object, so it is enabled, and writes its lines, when the panel is
    // shown.
    auto& controls_text = st.add_component<controls_lines>();
    for (const char* line : info_lines) {
        // A heading is written as '#', a space and the title; line + 2 below drops those two
        // characters, so both must be there.
        const bool heading = line[0] == '#';
        // Every line that isn't a heading is indented, with or without an icon, so the text keeps
        // one left edge. The label's width shrinks by the same amount, which holds the right edge
        // at 960.
        const float indent = heading ? 0 : how_to_icon_column;
        if (const char* icon = heading ? nullptr : how_to_icon(line))
            picture(content_obj, "icon" + std::to_string(n), icon, {0, 1}, {4, y - line_h / 2}, {32, 32})
                .object()
                .get_component<engine::ui_rect>()
                ->pivot = {0, 0.5f};
        auto& t = label(content_obj, "line" + std::to_string(n++), heading ? line + 2 : line, heading ? 30 : 24, {0, 1},
                        {indent, y - line_h / 2}, {960 - indent, line_h}, heading ? palette::title : palette::text, -1);
        // Moves the pivot to the middle of the left side, so the position above means the text's
        // left edge and the centre of its line.
        t.object().get_component<engine::ui_rect>()->pivot = {0, 0.5f};
        // Only these labels are rewritten later; the others keep the text given here.
        if (is_controls_line(line)) controls_text.lines.emplace_back(line, handle_of(&t));
        y -= line_h;
    }
    view.set_content(content_rect);

    engine::ui_rect* track = nullptr;
    auto& bar = vertical_scrollbar(w, "Scrollbar Vertical", track);
    // Shares view_y and the nine-line height with the view, so the track lines up with the visible
    // text.
    track->place({1, 0.5f}, {-50, view_y}, {28, shown_lines * line_h});
    view.set_scrollbar(bar);

    auto& close =
        icon_button(w, "close", "icon_close", {1, 1}, {-20, -20}, 84, calls(c, &button_controller::state_close));
    focus_screen(st, 20, &close, calls(c, &button_controller::state_close));
    me._state = st.self();
}

}  // namespace

void how_to_screen::build(engine::scene_object& canvas, engine::scene_object& hud) {
    button_controller& c = c_;
    // Comes first because it sets _state, which is looked into further down for the window that
    // takes the RECORDS button.
    build_info_panel(canvas, c, *this);
    // The start screen's button, shown once there is a best run to watch.
    auto& start_buttons = *c.home._start->find_child("buttons");
    auto& watch = push_button(start_buttons, "watch", "ui_button", "WATCH BEST RUN", {1, 1}, {-40, -60}, {300, 76},
                              calls(c, &button_controller::watch_best_run), 26);
    // Hidden from the start; the handle kept below lets other code show it.
    watch.object().set_active(false);
    _watch_best = watch.object().self();

    // Over a replayed match.
    auto& mark = hud.add_child("replay");
    mark.add_component<engine::ui_rect>().place({0, 1}, {250, -132}, {460, 84});
    // The mark lies over the running replay and must not catch presses itself.
    frame(mark, "ui_panel").raycast_target = false;
    label(mark, "text", "REPLAY", 28, {0.5f, 0.5f}, {0, 16}, {380, 36}, palette::replay_mark);
    label(mark, "hint", "press anything to leave", 24, {0.5f, 0.5f}, {0, -18}, {440, 30}, palette::dim_text);
    mark.set_active(false);
    _replay_mark = mark.self();

    // The records screen, and its button in the information panel.
    auto& s = screen(canvas, "records", true);
    // A screen of its own: nothing of the start screen shows through its table.
    s.get_component<engine::ui_image>()->colour = palette::page_back;
    // Gives this screen the graph that receives the "open" and "close" events sent by open_records
    // and close_records.
    s.add_component<engine::state_graph>(window_behaviour());
    auto& w = s.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {1140, 680});
    frame(w, "ui_panel");
    label(w, "title", "RECORDS", 44, {0.5f, 1}, {0, -50}, {800, 60}, palette::title);
    // One component serves both builders: each adds its handles to it, and refresh fills the table
    // and the chart together.
    auto& view = w.add_component<records_view>();
    build_table(w, view);
    build_chart(w, view);
    auto& close =
        icon_button(w, "close", "icon_close", {1, 1}, {-20, -20}, 84, calls(c, &button_controller::records_close));
    // Leaving by the back action does the same as the close button, so both ways return to the
    // information panel.
    focus_screen(s, 25, &close, calls(c, &button_controller::records_close));
    s.set_active(false);
    _records = s.self();

    auto& info_window = *_state->find_child("window");
    // Under the text, clear of the title.
    push_button(info_window, "records", "ui_button", "RECORDS", {0.5f, 0}, {0, 12}, {240, 88},
                calls(c, &button_controller::start_records), 28);
}

void how_to_screen::open() {
    c_.play(c_._audio_button_down);
    ui_kit::send_to(_state, "open");
}

void how_to_screen::close() {
    c_.play(c_._audio_button_down);
    // Sends an event instead of switching the object off, which leaves the closing to the panel's
    // state graph.
    ui_kit::send_to(_state, "close");
    // Puts the text back to its top for the next opening. The bar is found by the name
    // build_info_panel gave it; the records table's bar has another name, so it isn't the one
    // moved.
    if (auto* bar_obj = c_.owner_scene().find("Scrollbar Vertical"))
        if (auto* bar = bar_obj->get_component<engine::scrollbar>()) bar->set_value(1);
}

// The records screen takes the information panel's place, and gives it back.
void how_to_screen::open_records() {
    c_.play(c_._audio_button_down);
    // Doesn't go through close(), so the panel's scroll position is kept and the reader comes back
    // to the same lines.
    ui_kit::send_to(_state, "close");
    ui_kit::send_to(_records, "open");
}

void how_to_screen::close_records() {
    c_.play(c_._audio_button_down);
    ui_kit::send_to(_records, "close");
    // Closing the records leads back to the information panel, the only place in this code with a
    // button for them.
    ui_kit::send_to(_state, "open");
}

}  // namespace game
