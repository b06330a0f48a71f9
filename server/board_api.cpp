#include "server/board_api.hpp"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <future>
#include <nlohmann/json.hpp>

#include "server/log_line.hpp"
#include "server/players.hpp"
#include "server/rate_limit.hpp"
#include "server/verifier.hpp"
#include "server/verify_queue.hpp"

namespace board {
namespace {

using json = nlohmann::json;

constexpr int default_rows = 20;
constexpr int most_rows = 100;
// A body holds the run (JSON doubles none of its characters but the line breaks) and a little.
constexpr std::size_t most_body = game::run_recording::most_bytes + game::run_recording::most_bytes / 4 + (64u << 10);

thread_local std::chrono::steady_clock::time_point request_start;

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void answer_error(httplib::Response& res, int status, const std::string& reason) {
    answer(res, status, json{{"error", reason}});
}

json row_json(const board_row& r) {
    return json{{"id", r.id},       {"rank", r.rank}, {"name", r.name},
                {"score", r.score}, {"hero", r.hero}, {"date", r.date}};
}

std::string short_id(const std::string& player) { return player.substr(0, 8); }

// The address a request came from: the peer's, or behind a proxy the server trusts, the one that
// proxy added last to X-Forwarded-For (the ones before it are the client's word).
std::string client_address(const httplib::Request& req, const std::vector<std::string>& proxies) {
    if (std::find(proxies.begin(), proxies.end(), req.remote_addr) == proxies.end()) return req.remote_addr;
    const std::string forwarded = req.get_header_value("X-Forwarded-For");
    std::string last = forwarded.substr(forwarded.rfind(',') == std::string::npos ? 0 : forwarded.rfind(',') + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    const bool plausible =
        !last.empty() && last.size() <= 45 && last.find_first_not_of("0123456789abcdefABCDEF.:") == std::string::npos;
    return plausible ? last : req.remote_addr;
}

}  // namespace

struct board_server::impl {
    board_store& store;
    board_config config;
    rate_limit submissions;
    rate_limit player_submissions;
    rate_limit reads;
    verify_queue queue;
    httplib::Server http;

    impl(board_store& s, board_config c)
        : store(s),
          config(std::move(c)),
          submissions(config.submissions_per_minute),
          player_submissions(config.player_submissions_per_minute),
          reads(config.reads_per_minute),
          queue(config.workers, config.most_waiting) {
        // Each submission holds a thread while its replay waits, and each open connection one
        // while it is kept alive: enough for every one queued, every one replaying, and readers.
        const std::size_t threads = config.http_threads > 0 ? std::size_t(config.http_threads)
                                                            : std::size_t(queue.workers()) + config.most_waiting + 64;
        http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        http.set_payload_max_length(most_body);
        http.set_tcp_nodelay(true);
        http.set_read_timeout(10);
        http.set_write_timeout(10);
        http.set_keep_alive_timeout(5);
        http.set_default_headers({{"Access-Control-Allow-Origin", "*"},
                                  {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                                  {"Access-Control-Allow-Headers", "Content-Type"},
                                  {"Access-Control-Max-Age", "86400"},
                                  {"Cache-Control", "no-store"}});
        http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            request_start = std::chrono::steady_clock::now();
            // A submission over its address's limit is turned away before its body is read (the
            // connection is closed after the answer, its body unread).
            if (req.method == "POST" && req.path == "/v1/runs" &&
                !submissions.take(client_address(req, config.trusted_proxies))) {
                refuse(res, req, "", 429, "Too many runs sent from this address; wait a minute and send again.");
                res.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - request_start)
                    .count();
            // (A request line that does not read has no method: the rest of a body left unread.)
            const std::string what = req.method.empty() ? "an unreadable request" : req.method + " " + req.path;
            log_line(what + " " + std::to_string(res.status) + " " + std::to_string(ms) + " ms " +
                     client_address(req, config.trusted_proxies));
        });
        http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) return;
            switch (res.status) {
                case 404: answer_error(res, 404, "There is nothing at this address."); break;
                case 413:
                    // The HTTP library reads a form's body only up to a few KiB.
                    answer_error(res, 413,
                                 req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0
                                     ? "Send the run as application/json (a form's body is read only up to 8 KiB)."
                                     : "The request is larger than any run the game records.");
                    break;
                default: answer_error(res, res.status, "The request could not be read."); break;
            }
        });
        http.set_exception_handler(
            [](const httplib::Request& req, httplib::Response& res, const std::exception_ptr& ep) {
                std::string what = "unknown";
                try {
                    std::rethrow_exception(ep);
                } catch (const std::exception& e) {
                    what = e.what();
                } catch (...) {}
                log_line("error: " + req.method + " " + req.path + ": " + what);
                answer_error(res, 503, "The board is not answering; try again later.");
            });
        http.Options(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        http.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) { submit(req, res); });
        http.Get(R"(/v1/boards/daily/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            const auto day = game::daily_date::parse(req.matches[1].str());
            if (!day) return answer_error(res, 400, "A daily board is named by its day, YYYY-MM-DD.");
            read_board(req, res, day->text());
        });
        http.Get("/v1/boards/all",
                 [this](const httplib::Request& req, httplib::Response& res) { read_board(req, res, all_time); });
        http.Get(R"(/v1/runs/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!reads.take(client_address(req, config.trusted_proxies))) return too_many_reads(res);
            const std::string text = req.matches[1].str();
            std::int64_t id = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
            if (ec != std::errc{} || end != text.data() + text.size() || id <= 0)
                return answer_error(res, 404, "There is no such entry.");
            const auto run = store.run_text(id);
            if (!run) return answer_error(res, 404, "There is no such entry.");
            res.status = 200;
            res.set_content(*run, "text/plain; charset=utf-8");
        });
        http.Get("/v1/status", [this](const httplib::Request&, httplib::Response& res) {
            answer(res, 200,
                   json{{"entries", store.entry_count()},
                        {"verifying", queue.waiting()},
                        {"workers", queue.workers()},
                        {"database", store.describe().substr(0, store.describe().find(' '))}});
        });
    }

    void too_many_reads(httplib::Response& res) {
        res.set_header("Retry-After", "10");
        answer_error(res, 429, "Too many requests from this address; wait a moment and try again.");
    }

    void read_board(const httplib::Request& req, httplib::Response& res, const std::string& board) {
        if (!reads.take(client_address(req, config.trusted_proxies))) return too_many_reads(res);
        int limit = default_rows;
        if (req.has_param("limit")) {
            const std::string text = req.get_param_value("limit");
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), limit);
            if (ec != std::errc{} || end != text.data() + text.size() || limit < 1 || limit > most_rows)
                return answer_error(res, 400, "The limit is a number of rows from 1 to 100.");
        }
        std::vector<board_row> rows;
        if (req.has_param("around")) {
            const std::string player = req.get_param_value("around");
            if (!valid_player_id(player)) return answer_error(res, 400, "A player id is 32 lowercase hex digits.");
            rows = store.around(board, player, limit);
        } else {
            rows = store.top(board, limit);
        }
        json entries = json::array();
        for (const auto& r : rows) entries.push_back(row_json(r));
        answer(res, 200, json{{"entries", entries}});
    }

    void refuse(httplib::Response& res, const httplib::Request& req, const std::string& player, int status,
                const std::string& reason) {
        log_line("refused a run from " + client_address(req, config.trusted_proxies) +
                 (player.empty() ? "" : " (player " + short_id(player) + ")") + ": " + reason);
        if (status == 429 || status == 503) res.set_header("Retry-After", "60");
        answer_error(res, status, reason);
    }

    void submit(const httplib::Request& req, httplib::Response& res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) return refuse(res, req, "", 400, "The request is not a JSON object (cut short?).");
        auto text_field = [&](const char* name) -> std::string {
            const auto it = body.find(name);
            return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const std::string player = text_field("player");
        const std::string secret = text_field("secret");
        if (!valid_player_id(player)) return refuse(res, req, "", 400, "The player id is not 32 lowercase hex digits.");
        if (!valid_secret(secret))
            return refuse(res, req, player, 400, "The player's secret is not 64 lowercase hex digits.");
        const auto name = clean_name(text_field("name"));
        if (!name)
            return refuse(res, req, player, 400, "A name is 1 to 16 letters, digits, spaces and the marks - _ . ' !");
        const auto run_field = body.find("run");
        if (run_field == body.end() || !run_field->is_string())
            return refuse(res, req, player, 400, "The request holds no run.");
        const std::string& run_text = run_field->get_ref<const std::string&>();

        const game::daily_date today = config.today();
        refusal why;
        auto checked = check_run(run_text, today, why);
        if (!checked) return refuse(res, req, player, why.status, why.reason);

        const std::string hash = sha256_hex(secret);
        if (const auto known = store.secret_hash(player); known && !same_hash(*known, hash))
            return refuse(res, req, player, 403, "This player id belongs to another player (its secret differs).");
        if (!player_submissions.take(player))
            return refuse(res, req, player, 429, "Too many runs sent by this player; wait a minute and send again.");

        new_entry e;
        e.player = player;
        e.secret_hash = hash;
        e.name = *name;
        e.day = checked->run.daily ? std::optional(checked->run.daily->text()) : std::nullopt;
        e.date = e.day ? *e.day : today.text();
        e.hero = checked->run.role;
        e.ticks = std::int64_t(checked->run.ticks);
        e.run = run_text;
        e.run_hash = sha256_hex(run_text);

        // A run sent again (its answer lost on the way) is the entry it made the first time; a
        // run downloaded from the board is its player's, not a copy's.
        const auto known = store.find_run(e.run_hash);
        if (known && known->player != player)
            return refuse(res, req, player, 409, "This run is already on the board, sent by another player.");
        if (!known) {
            auto done = std::make_shared<std::promise<replay_result>>();
            auto result = done->get_future();
            const std::uint64_t bound = replay_tick_bound(*checked);
            const bool queued = queue.try_push([this, done = std::move(done), &run_text, bound] {
                try {
                    done->set_value(replay_in_child(config.game, config.work_dir, run_text, bound, config.limits));
                } catch (...) {
                    done->set_exception(std::current_exception());
                }
            });
            if (!queued)
                return refuse(res, req, player, 503, "The board is busy checking other runs; send again in a minute.");
            const replay_result r = result.get();
            if (r.how != replay_result::end::matched) {
                if (!r.detail.empty()) log_line("replay of a run from player " + short_id(player) + ": " + r.detail);
                switch (r.how) {
                    case replay_result::end::differs:
                        return refuse(res, req, player, 422,
                                      r.ended && r.score != checked->run.score
                                          ? "The run does not replay to its score: it reaches " +
                                              std::to_string(r.score) + ", not " + std::to_string(checked->run.score) +
                                              "."
                                          : "The run does not replay the same: " + r.detail + ".");
                    case replay_result::end::out_of_limits:
                        return refuse(res, req, player, 422, "The run took too long to replay.");
                    default:
                        return refuse(res, req, player, 500,
                                      "The board could not replay the run; send it again later.");
                }
            }
            if (r.score > most_score)
                return refuse(res, req, player, 422, "The run's score is beyond any the board ranks.");
            e.score = r.score;
            log_line("replayed a run of player " + short_id(player) + ": score " + std::to_string(r.score) + ", " +
                     std::to_string(checked->run.ticks) + " ticks in " + std::to_string(int(r.cpu_seconds * 1000)) +
                     " ms of CPU");
        } else {
            e.score = checked->run.score;  // the same text replayed to it before
        }

        const submit_result kept = store.submit(e);
        if (kept.result == submit_result::outcome::wrong_secret)
            return refuse(res, req, player, 403, "This player id belongs to another player (its secret differs).");
        if (kept.result == submit_result::outcome::anothers_run)
            return refuse(res, req, player, 409, "This run is already on the board, sent by another player.");
        log_line(std::string(kept.repeated ? "already had" : "kept") + " entry " + std::to_string(kept.id) +
                 " of player " + short_id(player) + " on the " + (e.day ? *e.day + " daily" : std::string("all-time")) +
                 " board: score " + std::to_string(e.score) + ", rank " + std::to_string(kept.rank));
        answer(res, kept.repeated ? 200 : 201,
               json{{"entry",
                     {{"id", kept.id},
                      {"rank", kept.rank},
                      {"score", e.score},
                      {"best", kept.best_score},
                      {"board", e.day ? "daily" : "all"},
                      {"date", e.date},
                      {"hero", e.hero},
                      {"name", e.name},
                      {"repeated", kept.repeated}}}});
    }
};

board_server::board_server(board_store& store, board_config config)
    : impl_(std::make_unique<impl>(store, std::move(config))) {}

board_server::~board_server() = default;

int board_server::bind(const std::string& host, int port) {
    if (port == 0) return impl_->http.bind_to_any_port(host);
    return impl_->http.bind_to_port(host, port) ? port : -1;
}

void board_server::serve() { impl_->http.listen_after_bind(); }

void board_server::stop() {
    impl_->http.stop();
    // The runs still waiting for a replay are answered at once (503), not replayed.
    impl_->queue.drop_waiting();
}

}  // namespace board
