/*
 * Sends runs to a board server and fetches ranked pages and recorded runs from it. submit puts a
 * run in a queue that is kept in the save folder; each pump takes the answers that have come in,
 * finds in asked_ what each was for, and then lets send_next post the oldest waiting run. One run
 * is under way at a time, and it leaves the queue once the board has taken it, already had it or
 * refused it. open loads the player, the entries and the queue of a folder and forgets the state
 * held before. Answers are taken only in pump, which settle also calls.
 */
#include "records/leaderboard.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include <charconv>

#include "engine/core/log.hpp"
#include "engine/store/safe_file.hpp"
#include "records/player_name.hpp"

namespace game {
namespace {

using json = nlohmann::json;
using clock_type = std::chrono::steady_clock;

constexpr std::string_view queue_header = "chromafall board queue 1\n";
// The queue keeps the newest runs within these (a run of an hour's play is a megabyte or two):
// a player offline for weeks loses only the oldest, each one beaten by a later run.
constexpr std::size_t queue_limit = 2 * run_recording::most_bytes;
constexpr std::size_t queue_most_runs = 30;
constexpr std::size_t entries_kept = 64;  // the ids of the player's entries remembered
constexpr std::chrono::seconds first_wait{2}, longest_wait{60};

// Capitals are refused: random_hex writes lowercase only, so a saved id or secret that holds one
// was not written here.
bool hex_of(const std::string& s, std::size_t length) {
    return s.size() == length &&
        std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string random_hex(std::size_t bytes) {
    // The system's own source of randomness (getrandom on Linux, the browser's crypto on a page).
    std::random_device source;
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    while (out.size() < bytes * 2) {
        unsigned word = source();
        // Each word gives four bytes, lowest first, as two digits each: a low byte of 0x3f adds
        // "3" and "f". Sixteen bytes take four words and make 32 digits.
        for (int i = 0; i < 4 && out.size() < bytes * 2; ++i, word >>= 8) {
            out += digits[(word >> 4) & 15];
            out += digits[word & 15];
        }
    }
    return out;
}

// An id the game may put in a request's path: letters, digits, - and _, at most 64 of them.
bool safe_id(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// A sentence from the server, to be shown: printable, one line, not too long.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (out.size() >= 200) break;
        // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative,
        // count as below 0x20 and turn into spaces.
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
    return out;
}

std::string reason_of(const engine::net::response& r) {
    // With exceptions switched off, a body that is not JSON gives a discarded value, which fails
    // is_object and so ends as an empty reason.
    const json j = json::parse(r.body, nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_string()) return printable(j["error"].get<std::string>());
    return {};
}

std::optional<board_entry> entry_of(const json& j) {
    if (!j.is_object()) return std::nullopt;
    board_entry e;
    if (j.contains("id")) {
        if (j["id"].is_string()) e.id = j["id"].get<std::string>();
        else if (j["id"].is_number_integer()) e.id = std::to_string(j["id"].get<long long>());
        // An entry with an unusable id is still listed, but its empty id makes fetch_run refuse
        // it.
        if (!safe_id(e.id)) e.id.clear();
    }
    auto number = [&](const char* key) {
        // Clamped while still 64 bits wide, so that the narrowing to int cannot wrap: 3000000000
        // becomes 2000000000, -5 becomes 0. A missing or non-integer field also reads as 0.
        return j.contains(key) && j[key].is_number_integer()
            ? int(std::clamp<long long>(j[key].get<long long>(), 0, 2000000000))
            : 0;
    };
    e.rank = number("rank");
    e.score = number("score");
    e.hero = number("hero");
    if (e.hero < 1 || e.hero > 4) e.hero = 0;
    if (j.contains("name") && j["name"].is_string()) e.name = j["name"].get<std::string>();
    if (j.contains("date") && j["date"].is_string()) e.date = printable(j["date"].get<std::string>()).substr(0, 24);
    return e;
}

}  // namespace

std::string leaderboard_client::name_sent() const {
    if (!name_.empty()) return name_;
    // An id that begins 3fa2 is sent as "Player 3fa2", so players without a name can still be told
    // apart.
    return "Player " + (player_.size() >= 4 ? player_.substr(0, 4) : std::string("new"));
}

bool leaderboard_client::set_name(std::string_view typed, std::string& why) {
    // A refused name leaves the old one in place, with the reason in `why`.
    const auto name = checked_name(typed, why);
    if (!name) return false;
    name_ = *name;
    if (player_.empty()) make_player();
    save_player();
    return true;
}

void leaderboard_client::open(const std::string& dir, bool read_only) {
    // Writes still pending are finished before anything is read, so that reopening the same folder
    // finds its latest state.
    writer_.flush();
    // The client and asked_ go together: an answer to a request made before this call must not
    // touch the new state.
    net_.reset();
    asked_.clear();
    submitting_ = run_request_ = 0;
    queue_.clear();
    notices_.clear();
    player_.clear(), secret_.clear(), name_.clear();
    my_entries_.clear();
    for (auto& p : pages_) p = board_page{};
    around_.clear();
    run_.reset();
    run_error_.clear();
    wait_ = std::chrono::seconds{0};
    next_try_ = {};
    address_.clear();
    dir_ = dir;
    read_only_ = read_only;
    // Without a folder the board still works, but from memory alone: both save methods return
    // early.
    if (dir_.empty()) return;

    const auto path = [&](std::string_view name) { return (std::filesystem::path(dir_) / std::string(name)).string(); };
    bool oversize = false;
    std::string error;
    if (const auto text = engine::safe_file::read(path(player_file), 64 << 10, oversize, error)) {
        std::size_t from = 0;
        while (from < text->size()) {
            std::size_t end = text->find('\n', from);
            if (end == std::string::npos) end = text->size();
            const std::string line = text->substr(from, end - from);
            from = end + 1;
            const std::size_t space = line.find(' ');
            const std::string key = line.substr(0, space),
                              value = space == std::string::npos ? "" : line.substr(space + 1);
            // A line whose value fails its check is passed over and the rest of the file still
            // counts. A name must come back from checked_name unchanged, so one that would need
            // tidying is not taken.
            if (key == "player" && hex_of(value, 32)) player_ = value;
            else if (key == "secret" && hex_of(value, 64)) secret_ = value;
            else if (key == "name" && checked_name(value, error) == value) name_ = value;
            else if (key == "entry" && safe_id(value) && my_entries_.size() < entries_kept)
                my_entries_.push_back(value);
            else if (key == "server" && engine::net::valid_url(value)) address_ = value;
        }
        // The id and the secret are only of use together, so if just one was read both are
        // dropped. The rest of the code relies on this: it tests player_ alone and takes the
        // secret to be there too.
        if (player_.empty() != secret_.empty()) {
            engine::log::warn("leaderboard: ", path(player_file),
                              " is damaged; a new player is made at the next submission");
            player_.clear(), secret_.clear();
        }
    } else if (!error.empty()) {
        engine::log::warn("leaderboard: cannot read ", path(player_file), " (", error, ")");
    }

    if (const auto text = engine::safe_file::read(path(queue_file), queue_limit, oversize, error)) {
        std::string_view rest = *text;
        bool whole = rest.starts_with(queue_header);
        if (whole) rest.remove_prefix(queue_header.size());
        while (whole && !rest.empty()) {
            // "run N\n", then the N bytes of the run's text.
            const std::size_t eol = rest.find('\n');
            std::size_t size = 0;
            const auto digits = eol == std::string_view::npos ? std::string_view() : rest.substr(4, eol - 4);
            // A size must be digits up to the line's end and must fit in what is left: "run 12x"
            // is damage, and so is "run 500" with 300 bytes after it.
            if (eol == std::string_view::npos || !rest.starts_with("run ") ||
                std::from_chars(digits.data(), digits.data() + digits.size(), size).ptr !=
                    digits.data() + digits.size() ||
                digits.empty() || size > rest.size() - eol - 1) {
                whole = false;
                break;
            }
            const std::string run(rest.substr(eol + 1, size));
            rest.remove_prefix(eol + 1 + size);
            // Reading stops at the first bad run, since the next "run" line can only be found by
            // trusting the sizes before it. The runs already read stay in the queue.
            if (!run_recording::parse(run, error)) {
                whole = false;
                break;
            }
            queue_.push_back(run);
        }
        if (!whole || oversize)
            engine::log::warn("leaderboard: ", path(queue_file), " is damaged; ", queue_.size(), " runs kept in it");
        if (!queue_.empty()) engine::log::print("leaderboard: ", queue_.size(), " runs wait to be submitted");
    } else if (!error.empty()) {
        engine::log::warn("leaderboard: cannot read ", path(queue_file), " (", error, ")");
    }
}

void leaderboard_client::set_address(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    // Compared after the trailing slashes are gone, so the saved address typed again with a slash
    // changes nothing and does not cut a wait short. url() appends paths that begin with their own
    // slash.
    if (url == address_) return;
    if (!url.empty() && !engine::net::valid_url(url)) {
        engine::log::warn("leaderboard: '", url, "' is not an http:// or https:// address; no board");
        url.clear();
    }
    address_ = url;
    save_player();  // the address is kept for the next runs
    retry_now();
}

// Replaces the id and the secret in memory only; the caller has to call save_player afterwards.
void leaderboard_client::make_player() {
    player_ = random_hex(16);
    secret_ = random_hex(32);
    engine::log::print("leaderboard: a new player id for the boards");
}

// Writes the whole file anew in the "key value" lines that open reads. A key added here needs its
// branch there, or it is lost at the next start.
void leaderboard_client::save_player() {
    if (dir_.empty() || read_only_) return;
    std::string text = player_.empty() ? std::string() : "player " + player_ + "\nsecret " + secret_ + "\n";
    if (!name_.empty()) text += "name " + name_ + "\n";
    if (!address_.empty()) text += "server " + address_ + "\n";
    for (const auto& e : my_entries_) text += "entry " + e + "\n";
    writer_.write((std::filesystem::path(dir_) / std::string(player_file)).string(), std::move(text), true);
}

void leaderboard_client::save_queue() {
    if (dir_.empty() || read_only_) return;
    std::string text(queue_header);
    // The byte count in front lets a run's text hold line breaks of its own.
    for (const auto& run : queue_) text += "run " + std::to_string(run.size()) + "\n" + run;
    writer_.write((std::filesystem::path(dir_) / std::string(queue_file)).string(), std::move(text));
}

void leaderboard_client::submit(const run_recording& run) {
    if (read_only_) return;
    std::string text = run.serialize();
    // The same run handed in twice is queued once; the serialized texts are compared.
    if (std::find(queue_.begin(), queue_.end(), text) != queue_.end()) return;
    queue_.push_back(std::move(text));
    auto bytes = [&] {
        std::size_t n = queue_header.size();
        // The 16 bytes stand for the "run N" line, which takes 5 besides its digits: a run of
        // 1500000 bytes has a line of 12. Counting it keeps the file within the limit that open
        // reads it with.
        for (const auto& waiting : queue_) n += waiting.size() + 16;
        return n;
    };
    // (The oldest is the one under way while a sending waits for its answer: it stays.)
    while (queue_.size() > 1 && (queue_.size() > queue_most_runs || bytes() > queue_limit) && submitting_ == 0) {
        engine::log::warn("leaderboard: too many runs wait to be sent; the oldest is dropped");
        queue_.pop_front();
    }
    // The id is made only when there is a run to send or a name to keep, and it is saved before
    // the queue that needs it.
    if (player_.empty()) {
        make_player();
        save_player();
    }
    save_queue();
}

std::vector<std::string> leaderboard_client::take_notices() { return std::exchange(notices_, {}); }

std::string leaderboard_client::url(const std::string& path) const { return address_ + path; }

// Creates the client at the first request, and notes under the new id what the answer will be for;
// pump ignores an answer whose id is not in asked_.
engine::net::request_id leaderboard_client::send(engine::net::request r, request_kind k) {
    if (!net_) net_ = std::make_unique<engine::net::http_client>();
    const auto id = net_->send(std::move(r));
    asked_[id] = k;
    return id;
}

// Clears the growing wait as well as the time of the next try, so a failure after this starts
// again from the shortest wait.
void leaderboard_client::retry_now() {
    wait_ = std::chrono::seconds{0};
    next_try_ = {};
}

void leaderboard_client::send_next() {
    // submitting_ keeps a second post from starting before the first is answered; next_try_ holds
    // sending back after a failure.
    if (read_only_ || !has_address() || queue_.empty() || submitting_ || clock_type::now() < next_try_) return;
    // Sent only once the queue (and the player who sends it) is on disk.
    if (!dir_.empty() && !writer_.settled()) {
        if (const std::string errors = writer_.take_errors(); !errors.empty()) {
            engine::log::warn("leaderboard: cannot save ", errors);
            save_player();  // tried again a moment later
            save_queue();
            next_try_ = clock_type::now() + std::chrono::seconds(5);
        }
        return;
    }
    const json body = {{"player", player_}, {"secret", secret_}, {"name", name_sent()}, {"run", queue_.front()}};
    // This copy lets submitted check that the front of the queue is still the run that was
    // answered before it removes it.
    submitting_text_ = queue_.front();
    submitting_ = send({"POST", url("/v1/runs"), body.dump()}, {request_kind::post});
}

// Sorts the answer into three outcomes: taken or already there, refused, or try later. The first
// two drop the run and reset the wait; the last leaves the queue alone, so the same run goes out
// again.
void leaderboard_client::submitted(const engine::net::response& r) {
    submitting_ = 0;
    auto drop = [&] {
        if (!queue_.empty() && queue_.front() == submitting_text_) queue_.pop_front();
        save_queue();
        wait_ = std::chrono::seconds{0};
    };
    if (r.status == 200 || r.status == 201) {
        drop();
        const json j = json::parse(r.body, nullptr, false);
        const auto entry = j.is_object() && j.contains("entry") ? entry_of(j["entry"]) : std::nullopt;
        if (entry && !entry->id.empty()) {
            // Newest first, so that the one cut off beyond 64 is the oldest. The file keeps this
            // order, and open reads it back the same way.
            my_entries_.insert(my_entries_.begin(), entry->id);
            if (my_entries_.size() > entries_kept) my_entries_.pop_back();
            save_player();
        }
        const int rank = entry ? entry->rank : 0;
        engine::log::print("leaderboard: a run submitted, score ", entry ? entry->score : 0, ", rank ", rank);
        notices_.push_back(rank > 0 ? "On the board: #" + std::to_string(rank) + " with " + std::to_string(entry->score)
                                    : std::string("On the board"));
        return;
    }
    if (r.status == 409) {
        engine::log::print("leaderboard: the board already had the run; it is not sent again");
        drop();
        return;
    }
    // The same run would be refused again, so it is given up. 408 (timeout) and 429 (too many
    // requests) are about the moment and not the run, so they fall through to the wait below.
    if (r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429) {
        std::string reason = reason_of(r);
        if (reason.empty()) reason = "The board refused the run (HTTP " + std::to_string(r.status) + ").";
        engine::log::warn("leaderboard: the board refused the run: ", reason);
        notices_.push_back(reason);
        drop();
        return;
    }
    // Doubles from failure to failure within the two limits: from 0 the waits are 2, 4, 8, 16, 32
    // and then 60 seconds, as 64 is cut to 60.
    wait_ = std::clamp(wait_ * 2, std::chrono::seconds(first_wait), std::chrono::seconds(longest_wait));
    next_try_ = clock_type::now() + wait_;
    engine::log::print("leaderboard: the board did not take the run (",
                       r.answered() ? "HTTP " + std::to_string(r.status) : r.error, "); ", queue_.size(),
                       " runs wait in the save folder, the next try in ", wait_.count(), " s");
}

std::string leaderboard_client::day_of(board_kind kind) {
    switch (kind) {
        case board_kind::today: return daily_date::today().text();
        case board_kind::yesterday: return daily_date::today().previous().text();
        case board_kind::all_time: return {};
    }
    return {};
}

// Starts a page afresh with up to two requests, the top rows and the rows around this player;
// board_read joins the answers. A player without an id gets the top rows alone.
void leaderboard_client::fetch(board_kind kind) {
    board_page& page = pages_[int(kind)];
    page = board_page{};
    // Rows left from an earlier fetch would otherwise be merged into the new top rows.
    around_.erase(kind);
    if (!has_address()) {
        page.status = board_page::state::failed;
        page.error = "There is no leaderboard yet: no board server is set.";
        return;
    }
    page.status = board_page::state::loading;
    const std::string base = kind == board_kind::all_time ? "/v1/boards/all" : "/v1/boards/daily/" + day_of(kind);
    send({"GET", url(base + "?limit=" + std::to_string(top_rows)), {}}, {request_kind::top, kind});
    if (!player_.empty())
        send({"GET", url(base + "?limit=" + std::to_string(around_rows) + "&around=" + player_), {}},
             {request_kind::around, kind});
}

// Handles both answers of a fetch, in whichever order they come. Rows around the player that
// arrive first are kept in around_ and merged again when the top rows come; only the top rows make
// the page ready or failed.
void leaderboard_client::board_read(const request_kind& k, const engine::net::response& r) {
    board_page& page = pages_[int(k.board)];
    std::vector<board_entry> rows;
    const json j = r.status == 200 ? json::parse(r.body, nullptr, false) : json();
    const bool ok = j.is_object() && j.contains("entries") && j["entries"].is_array();
    if (ok)
        for (const auto& e : j["entries"])
            if (auto entry = entry_of(e)) {
                // Either sign is enough: an id remembered from a submission, or this player's id
                // in the row. The second also finds entries that are no longer among the 64
                // remembered.
                entry->mine = std::find(my_entries_.begin(), my_entries_.end(), entry->id) != my_entries_.end() ||
                    (e.contains("player") && e["player"].is_string() && !player_.empty() && e["player"] == player_);
                rows.push_back(std::move(*entry));
            }
    if (k.what == request_kind::around) {
        if (!ok) return;  // the top rows still show
        around_[k.board] = rows;
        rows = page.entries;
    } else if (!ok) {
        page.status = board_page::state::failed;
        page.error = r.answered() ? reason_of(r) : "The board cannot be reached (" + printable(r.error) + ").";
        if (page.error.empty()) page.error = "The board answered HTTP " + std::to_string(r.status) + ".";
        return;
    } else {
        page.status = board_page::state::ready;
    }
    // The top rows and those around the player, once each, by rank.
    for (const auto& e : around_[k.board])
        if (std::none_of(rows.begin(), rows.end(),
                         [&](const board_entry& x) { return x.id == e.id && x.rank == e.rank; }))
            rows.push_back(e);
    // With ranks 1, 2, 3 on top and 3, 4, 5 around the player, the page shows 1 to 5. Rows of
    // equal rank keep the order they had.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const board_entry& a, const board_entry& b) { return a.rank < b.rank; });
    page.entries = std::move(rows);
}

void leaderboard_client::fetch_run(const std::string& entry_id) {
    // The last result is cleared before the checks, so that take_run cannot hand out an earlier
    // run for this entry.
    run_.reset();
    run_error_.clear();
    if (!safe_id(entry_id) || !has_address()) {
        run_error_ = "This entry has no run to watch.";
        return;
    }
    run_request_ = send({"GET", url("/v1/runs/" + entry_id), {}}, {request_kind::download});
}

// Hands over a run or an error once. Nothing returned and `error` left as it was means that no
// result is in yet.
std::optional<run_recording> leaderboard_client::take_run(std::string& error) {
    if (run_) return std::exchange(run_, std::nullopt);
    if (!run_error_.empty()) error = std::exchange(run_error_, {});
    return std::nullopt;
}

void leaderboard_client::pump() {
    if (net_)
        for (auto& [id, answer] : net_->take_answers()) {
            const auto found = asked_.find(id);
            if (found == asked_.end()) continue;
            const request_kind k = found->second;
            asked_.erase(found);
            if (k.what == request_kind::post) {
                submitted(answer);
            } else if (k.what == request_kind::download) {
                // When another run has been asked for since, the answer to the earlier request is
                // dropped.
                if (id != run_request_) continue;
                run_request_ = 0;
                std::string error;
                if (answer.status != 200) {
                    run_error_ = answer.answered() ? reason_of(answer) : "The board cannot be reached.";
                    if (run_error_.empty())
                        run_error_ = "The run could not be downloaded (HTTP " + std::to_string(answer.status) + ").";
                } else if (auto run = run_recording::parse(answer.body, error)) {
                    run_ = std::move(run);
                } else {
                    run_error_ = "The run cannot be played: " + error;
                }
            } else {
                board_read(k, answer);
            }
        }
    // Comes after the answers, as one of them may have cleared submitting_. If it also saved the
    // queue, the next run waits until that write is done.
    send_next();
}

// Keeps sending until no run is under way or the limit has passed. A run held back by a failed try
// is not waited for: it stays in the queue on disk.
void leaderboard_client::settle(std::chrono::milliseconds limit) {
    const auto until = clock_type::now() + limit;
    for (;;) {
        // send_next holds back while a write is pending, so without this flush the pump below
        // might send nothing and the loop would end early.
        writer_.flush();  // the queue on disk: the next run may go
        pump();
        if (!submitting_) {  // an answer just taken: the next run goes once the queue is saved again
            writer_.flush();
            send_next();
        }
        if (!submitting_ || clock_type::now() >= until) break;
        // net_ is set here, since submitting_ only becomes nonzero through send, which creates the
        // client.
        net_->wait_answer(std::chrono::duration_cast<std::chrono::milliseconds>(until - clock_type::now()));
    }
    // The last answer may have changed the queue or the entries; this gets them to disk before the
    // call returns.
    writer_.flush();
}

leaderboard_client& leaderboard() {
    static leaderboard_client client;
    return client;
}

}  // namespace game
