/*
 * Builds the leaderboard screen, its name window and the start screen's button, and keeps them in
 * step with the leaderboard client. The button handlers mostly ask: they choose a board, request a
 * fetch or start a download. Each frame board_view, which sits on the canvas, pumps the client,
 * pops up its notices, hands a finished download to the controller and, while the screen is
 * active, copies the client's page into the rows. WATCH finds its run in the rows board_view last
 * showed. The name window edits a copy of the name, which confirm() offers to the client. build()
 * comes first, as it fills the handles the rest use.
 */
#include "frontend/leaderboard_screen.hpp"

#include <array>
#include <string>
#include <vector>

#include "engine/graph/state_graph.hpp"
#include "engine/input/input_state.hpp"
#include "engine/render/palette.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "player/roster.hpp"
#include "records/player_name.hpp"

namespace game {

using namespace ui_kit;
using engine::handle_of;

namespace {

// Both the height of a row and the step from one row to the next, so rows touch without a gap.
constexpr float row_h = 42;

// `head` then `tail` (a function rather than `+` on a literal: g++ 12 warns falsely of the
// copy that operator makes).
std::string joined(std::string head, const std::string& tail) { return head.append(tail); }

// Called every frame for most labels, so set_text runs only when the words differ; the colour is
// assigned each time. A handle whose label is gone is skipped.
void set(const engine::handle<engine::ui_text>& h, const std::string& text, engine::color c = palette::text) {
    if (auto* t = h.get()) {
        if (t->text != text) t->set_text(text);
        t->colour = c;
    }
}

// The rows a board shows: all of them, or the top ones and the player's own at the end.
std::vector<board_entry> rows_of(const board_page& page) {
    std::vector<board_entry> rows = page.entries;
    const auto most = std::size_t(leaderboard_screen::rows_shown);
    if (rows.size() <= most) return rows;
    // The tail is capped at half the rows, so the top of the board keeps at least the other half.
    // If around_rows were 3, a page of 13 entries would give its first 7 and its last 3, which
    // makes 10.
    const std::size_t tail = std::min<std::size_t>(leaderboard_client::around_rows, most / 2);
    std::vector<board_entry> out(rows.begin(), rows.begin() + long(most - tail));
    out.insert(out.end(), rows.end() - long(tail), rows.end());
    return out;
}

// The board shown, its rows as the client has them, the name, the queue, the download of a run
// to watch and the board's words for the player.
class board_view : public engine::component {
public:
    engine::handle<button_controller> owner;
    // One line of the table, made once by build() and reused for whichever entry falls on it.
    struct row {
        engine::handle<engine::scene_object> obj;
        std::array<engine::handle<engine::ui_text>, 4> cells;  // rank, name, hero, score
        engine::handle<engine::scene_object> watch;
    };
    std::vector<row> rows;
    std::array<engine::handle<engine::ui_text>, 3> tabs;
    engine::handle<engine::ui_text> status, name, queue, button_line;
    // What the rows show now, index for index: row i of the table is shown[i], and watch() relies
    // on that to find the run's id.
    std::vector<board_entry> shown;
    bool watching = false;  // a run is being downloaded to be watched
    int shown_address = -1;  // what the start screen's button says: written again only when it changes

    // The work that must go on over any screen (answers, notices, the opener's line, a running
    // download) comes before the test that the board is active; filling the table comes after it.
    void update() override {
        button_controller* c = owner.get();
        if (!c) return;
        leaderboard_client& board = leaderboard();
        board.pump();  // the answers that came (the app's loop pumps it too)
        for (const std::string& notice : board.take_notices()) c->pop_up(notice);
        // has_address() gives 0 or 1 here, so the initial -1 matches neither and the first update
        // always writes the line.
        if (const int has = board.has_address(); has != shown_address) {
            shown_address = has;
            set(button_line, has ? "TOP SCORES" : "NO BOARD YET", palette::dim_text);
        }

        // Polled until the client yields either a run or an error; with neither, the flag stays
        // set and the next frame asks again. Closing the board does not clear it, so the download
        // still ends here.
        if (watching) {
            std::string error;
            if (auto run = board.take_run(error)) {
                watching = false;
                c->leaderboard.close();
                c->watch_run(std::move(*run));
                // The board has just been closed for the replay, so the table is not filled this
                // frame.
                return;
            }
            if (!error.empty()) {
                watching = false;
                c->pop_up(error);
            }
        }
        const auto* screen = c->leaderboard._screen.get();
        if (!screen || !screen->active_in_scene()) return;

        for (int i = 0; i < 3; ++i)
            set(tabs[std::size_t(i)], std::array{"TODAY", "YESTERDAY", "ALL TIME"}[std::size_t(i)],
                int(c->leaderboard.shown) == i ? palette::title : palette::text);
        const board_page& page = board.page(c->leaderboard.shown);
        // A page that is not ready empties the list, which hides the rows of the board shown
        // before, and watch() then refuses every row index.
        shown = page.status == board_page::state::ready ? rows_of(page) : std::vector<board_entry>{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            row& r = rows[i];
            const bool used = i < shown.size();
            // The row is switched only when its state differs. Rows past the end of the list are
            // hidden and skipped, so their old words stay in them unseen.
            if (auto* o = r.obj.get(); o && o->active_self() != used) o->set_active(used);
            if (!used) continue;
            const board_entry& e = shown[i];
            const engine::color colour = e.mine ? palette::gold : palette::text;
            set(r.cells[0], joined("#", std::to_string(e.rank)), colour);
            set(r.cells[1], shown_name(e.name) + (e.mine ? "  (YOU)" : ""), colour);
            set(r.cells[2], e.hero ? std::string(hero_of(e.hero).name) : "", colour);
            set(r.cells[3], std::to_string(e.score), colour);
            // An entry without an id has no run to ask for, so its WATCH is hidden.
            if (auto* w = r.watch.get(); w && w->active_self() != !e.id.empty()) w->set_active(!e.id.empty());
        }
        // The status label lies in the middle of the window, across the table, so the line stays
        // empty once there are entries to read, except during a download.
        std::string line;
        engine::color colour = palette::dim_text;
        switch (page.status) {
            case board_page::state::none:
            case board_page::state::loading: line = "Reading the board..."; break;
            case board_page::state::failed:
                line = page.error;
                colour = palette::refusal;
                break;
            case board_page::state::ready:
                if (shown.empty()) line = "Nobody is on this board yet.";
                break;
        }
        // Set after the switch so that it replaces whatever the page's own state had to say.
        if (watching) line = "Downloading the run...";
        set(status, line, colour);
        set(name, joined("NAME: ", shown_name(board.name_sent())));
        const std::size_t waiting = board.queued();
        set(queue,
            waiting ? std::to_string(waiting) + (waiting == 1 ? " run waits" : " runs wait") + " to be sent" : "",
            palette::dim_text);
    }
};

// The name being typed: letter keys and digits type, Backspace takes back, and the grid's keys
// do the same for a controller or a finger.
class name_view : public engine::component {
public:
    engine::handle<button_controller> owner;
    engine::handle<engine::ui_text> field, error;
    std::string typed;
    // The case of the grid's letters only; typing on a keyboard goes by Shift instead.
    bool upper = true;

    // At name_most_chars a further character is dropped without a word, but the old refusal is
    // cleared all the same.
    void type(char ch) {
        if (typed.size() < name_most_chars) typed += ch;
        if (auto* e = error.get()) e->set_text("");
    }
    void erase() {
        if (!typed.empty()) typed.pop_back();
    }
    // The client decides whether the name will do. A refusal leaves the window open with its
    // reason under the field and the typed text untouched.
    void confirm() {
        std::string why;
        if (leaderboard().set_name(typed, why)) {
            if (button_controller* c = owner.get()) c->leaderboard.close_name();
        } else if (auto* e = error.get()) {
            e->set_text(why);
        }
    }
    void update() override {
        // Without this test the keys pressed on other screens would be added to the name.
        if (!object().active_in_scene()) return;
        const engine::input_state& in = engine::input();
        const bool shift = in.key_held(engine::key::lshift) || in.key_held(engine::key::rshift);
        // Relies on the key codes of the letters, and below of the digits, following one another:
        // the distance from the first gives the character, so key a + 2 types 'c', or 'C' with
        // Shift.
        for (int k = int(engine::key::a); k <= int(engine::key::z); ++k)
            if (in.key_down(engine::key(k))) type(char((shift ? 'A' : 'a') + (k - int(engine::key::a))));
        for (int k = int(engine::key::num0); k <= int(engine::key::num9); ++k)
            if (in.key_down(engine::key(k))) type(char('0' + (k - int(engine::key::num0))));
        if (in.key_down(engine::key::backspace)) erase();
        // The underscore is only a cursor drawn after the text; it is not part of typed and is not
        // sent to the client.
        const std::string want = typed + "_";
        if (auto* f = field.get(); f && f->text != want) f->set_text(want);
    }
};

void build_name_window(engine::scene_object& canvas, button_controller& c, leaderboard_screen& me) {
    auto& s = screen(canvas, "board_name", true);
    s.add_component<engine::state_graph>(window_behaviour());
    auto& w = s.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {980, 620});
    frame(w, "ui_panel");
    label(w, "title", "YOUR NAME ON THE BOARDS", 40, {0.5f, 1}, {0, -46}, {900, 56}, palette::title);
    auto& view = w.add_component<name_view>();
    view.owner = c.self_as<button_controller>();
    auto& field_box = w.add_child("field");
    field_box.add_component<engine::ui_rect>().place({0.5f, 1}, {0, -120}, {520, 64});
    frame(field_box, "ui_panel").raycast_target = false;
    view.field = handle_of(&label(field_box, "text", "_", 36, {0.5f, 0.5f}, {0, 2}, {500, 56}));
    view.error = handle_of(&label(w, "error", "", 24, {0.5f, 1}, {0, -168}, {900, 32}, palette::refusal));
    label(w, "hint", "letters, digits, spaces and - _ . ' ! (16 at most)", 24, {0.5f, 1}, {0, -196}, {900, 26},
          palette::dim_text);

    // The letter grid: every key types what it shows (letters in the case chosen).
    const std::array<std::string_view, 4> lines = {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ-_.!", "0123456789"};
    // The keys hold a handle to the view rather than a pointer, so a press after the view is gone
    // does nothing.
    auto self = view.self_as<name_view>();
    engine::button* first = nullptr;
    for (std::size_t row = 0; row < lines.size(); ++row)
        for (std::size_t col = 0; col < lines[row].size(); ++col) {
            const char ch = lines[row][col];
            const engine::vec2 at{-405 + float(col) * 90, -250 - float(row) * 68};
            auto& key = push_button(
                w, std::string("key_") + ch, "ui_button_small", std::string(1, ch), {0.5f, 1}, at, {80, 60},
                [self, ch] {
                    if (auto* v = self.get()) v->type(ch >= 'A' && ch <= 'Z' && !v->upper ? char(ch - 'A' + 'a') : ch);
                },
                28);
            if (!first) first = &key;
        }
    // The line below the four rows of the grid, at -522.
    const float bottom = -250 - 4 * 68;
    push_button(
        w, "case", "ui_button_small", "a/A", {0.5f, 1}, {-405, bottom}, {80, 60},
        [self] {
            if (auto* v = self.get()) v->upper = !v->upper;
        },
        24);
    push_button(
        w, "apostrophe", "ui_button_small", "'", {0.5f, 1}, {-315, bottom}, {80, 60},
        [self] {
            if (auto* v = self.get()) v->type('\'');
        },
        28);
    push_button(
        w, "space", "ui_button", "SPACE", {0.5f, 1}, {-135, bottom}, {260, 60},
        [self] {
            if (auto* v = self.get()) v->type(' ');
        },
        24);
    push_button(
        w, "delete", "ui_button", "DEL", {0.5f, 1}, {90, bottom}, {170, 60},
        [self] {
            if (auto* v = self.get()) v->erase();
        },
        24);
    auto& ok = push_button(
        w, "ok", "ui_button", "OK", {0.5f, 1}, {315, bottom}, {260, 60},
        [self] {
            if (auto* v = self.get()) v->confirm();
        },
        28);
    (void)first;
    icon_button(w, "close", "icon_close", {1, 1}, {-20, -20}, 84, [&c] { c.leaderboard.close_name(); });
    focus_screen(s, 40, &ok, [&c] { c.leaderboard.close_name(); });
    // Built closed, and only after its children are in place; open_name() shows it through its
    // state graph.
    s.set_active(false);
    me._name_window = s.self();
}

}  // namespace

void leaderboard_screen::build(engine::scene_object& canvas, engine::scene_object& start_buttons) {
    button_controller& c = c_;
    auto& opener = push_button(
        start_buttons, "leaderboard", "ui_button", "LEADERBOARD", {0.5f, 0.5f}, {330, -40}, {240, 120},
        [&c] { c.leaderboard.open(); }, 26);
    // Lifts the button's own caption to make room for the second line beneath it. This counts on
    // push_button having made a child named "label" with a ui_rect, as neither is checked.
    opener.object().find_child("label")->get_component<engine::ui_rect>()->anchored_position.y += 16;
    auto& button_line = label(opener.object(), "line", "", 24, {0.5f, 0.5f}, {0, -30}, {228, 32}, palette::dim_text);
    _button = opener.object().self();

    auto& s = screen(canvas, "leaderboard", true);
    s.get_component<engine::ui_image>()->colour = palette::page_back;
    s.add_component<engine::state_graph>(window_behaviour());
    auto& w = s.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {1140, 680});
    frame(w, "ui_panel");
    label(w, "title", "LEADERBOARD", 44, {0.5f, 1}, {0, -50}, {800, 60}, palette::title);
    // On the canvas, which always runs: the board's words pop up over any screen.
    auto& view = canvas.add_component<board_view>();
    view.owner = c.self_as<button_controller>();
    view.button_line = handle_of(&button_line);

    // The order must match the captions in board_view::update() and the values of board_kind,
    // since the tab whose index equals int(shown) is the one highlighted.
    const std::array<board_kind, 3> kinds = {board_kind::today, board_kind::yesterday, board_kind::all_time};
    engine::button* first = nullptr;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto& tab = push_button(
            w, joined("tab", std::to_string(i)), "ui_button", "", {0.5f, 1}, {-300 + float(i) * 300, -118}, {260, 60},
            [&c, k = kinds[i]] { c.leaderboard.show(k); }, 26);
        view.tabs[i] = handle_of(&label(tab.object(), "label", "", 26, {0.5f, 0.5f}, {0, 4}, {244, 60}));
        if (!first) first = &tab;
    }
    view.status = handle_of(&label(w, "status", "", 26, {0.5f, 0.5f}, {0, 0}, {1000, 40}, palette::dim_text));
    for (int i = 0; i < rows_shown; ++i) {
        auto& r = w.add_child(joined("row", std::to_string(i)));
        r.add_component<engine::ui_rect>().place({0.5f, 1}, {0, -178 - float(i) * row_h}, {1020, row_h});
        board_view::row row;
        row.obj = r.self();
        // Centre and width of each cell, measured from the row's middle. The name is aligned to
        // one side and the score to the other, while rank and hero take the middle setting.
        const std::array<std::pair<float, float>, 4> cells = {{{-460, 110}, {-160, 460}, {130, 160}, {280, 160}}};
        for (std::size_t k = 0; k < cells.size(); ++k)
            row.cells[k] = handle_of(&label(r, joined("cell", std::to_string(k)), "", 24, {0.5f, 0.5f},
                                            {cells[k].first, 0}, {cells[k].second, row_h}, palette::text,
                                            k == 1       ? -1
                                                : k == 3 ? 1
                                                         : 0));
        // The handler keeps the row's position, not an entry, because the entry on that row
        // changes with the board; watch() looks it up when pressed.
        auto& watch = push_button(
            r, "watch", "ui_button_small", "WATCH", {0.5f, 0.5f}, {440, 0}, {130, 40},
            [&c, i] { c.leaderboard.watch(i); }, 24);
        row.watch = watch.object().self();
        // Hidden until update() has an entry for it.
        r.set_active(false);
        view.rows.push_back(row);
    }
    auto& name = push_button(
        w, "name", "ui_button", "", {0, 0}, {250, 50}, {420, 60}, [&c] { c.leaderboard.open_name(); }, 24);
    view.name = handle_of(&label(name.object(), "label", "", 24, {0.5f, 0.5f}, {0, 4}, {400, 60}));
    view.queue = handle_of(&label(w, "queue", "", 24, {1, 0}, {-260, 50}, {400, 32}, palette::dim_text, 1));
    icon_button(w, "close", "icon_close", {1, 1}, {-20, -20}, 84, [&c] { c.leaderboard.close(); });
    focus_screen(s, 30, first, [&c] { c.leaderboard.close(); });
    s.set_active(false);
    _screen = s.self();
    build_name_window(canvas, c, *this);
}

void leaderboard_screen::open() {
    c_.play(c_._audio_button_down);
    // The click has already sounded, but the board does not open during a fade or once
    // select_role_finish() is true.
    if (c_.fading() || c_.select_role_finish()) return;
    send_to(_screen, "open");
    // Asks for the board last looked at again, so each opening refreshes it; the kind is
    // unchanged, so show() adds no second click.
    show(shown);
    // The name is asked once, the first time the boards are opened without one.
    if (!name_asked && leaderboard().name().empty() && leaderboard().has_address()) {
        // Set before the window opens, so closing it without a name does not bring the question
        // back at the next opening.
        name_asked = true;
        open_name();
    }
}

void leaderboard_screen::close() {
    c_.play(c_._audio_button_down);
    send_to(_screen, "close");
}

// Fetches even when the kind is the one already shown, which open() depends on.
void leaderboard_screen::show(board_kind kind) {
    if (kind != shown) c_.play(c_._audio_button_down);
    shown = kind;
    leaderboard().fetch(kind);
}

void leaderboard_screen::watch(int row) {
    auto* canvas = c_._canvas.get();
    auto* view = canvas ? canvas->get_component<board_view>() : nullptr;
    // The list may have shrunk or emptied since the row was drawn: with 4 entries shown, row 4 and
    // beyond are ignored.
    if (!view || row < 0 || std::size_t(row) >= view->shown.size()) return;
    c_.play(c_._audio_button_down);
    // From here board_view::update() takes over: it waits for the run, then closes the board and
    // starts the playback.
    view->watching = true;
    leaderboard().fetch_run(view->shown[std::size_t(row)].id);
}

void leaderboard_screen::open_name() {
    c_.play(c_._audio_button_down);
    if (auto* w = _name_window.get())
        if (auto* view = w->get_component_in_children<name_view>()) view->typed = leaderboard().name();
    send_to(_name_window, "open");
}

// Saves nothing by itself: what was typed reaches the client only through confirm(), so the close
// icon leaves the name as it was.
void leaderboard_screen::close_name() {
    c_.play(c_._audio_button_down);
    send_to(_name_window, "close");
}

}  // namespace game
