#pragma once
// A leaderboard server of the tests' own, on a port of this machine: it speaks the board's API
// (submit a run, read the boards, fetch a run), keeps what it is sent, and answers as a test
// asks it to (accept, refuse with a reason). Each test waits on the requests it has seen, never
// on the clock.
#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "records/run_recording.hpp"

namespace testing_game {

class fake_board {
public:
    struct posted {
        std::string player, secret, name, run;
    };

    /// Listens on `port` (0: any free one).
    explicit fake_board(int port = 0) {
        server_.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) { post(req, res); });
        server_.Get(R"(/v1/boards/(all|daily/\d{4}-\d{2}-\d{2}))",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        std::lock_guard lock(mutex_);
                        ++board_reads_;
                        if (!board_answer_.empty()) return res.set_content(board_answer_, "application/json");
                        nlohmann::json rows = nlohmann::json::array();
                        const bool daily = req.matches[1] != "all";
                        const std::string around = req.has_param("around") ? req.get_param_value("around") : "";
                        for (std::size_t i = 0; i < entries_.size(); ++i) {
                            if (daily && !entries_[i].daily) continue;
                            if (!around.empty() && players_[i] != around) continue;  // (around: the player's rows)
                            rows.push_back({{"id", std::to_string(i + 1)},
                                            {"rank", int(i + 1)},
                                            {"name", names_[i]},
                                            {"score", entries_[i].score},
                                            {"hero", entries_[i].role},
                                            {"date", "2027-01-05"}});
                        }
                        res.set_content(nlohmann::json{{"entries", rows}}.dump(), "application/json");
                    });
        server_.Get(R"(/v1/runs/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            const std::size_t i = std::stoul(req.matches[1]) - 1;
            if (i >= texts_.size()) {
                res.status = 404;
                res.set_content(R"({"error":"There is no such entry."})", "application/json");
                return;
            }
            res.set_content(texts_[i], "text/plain");
        });
        port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Until it runs, a stop would be missed and the listening never end.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~fake_board() { stop(); }
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    /// The answer to the next submissions: "" accepts, anything else refuses with that reason.
    void refuse_with(std::string reason) {
        std::lock_guard lock(mutex_);
        refusal_ = std::move(reason);
    }
    /// What the boards answer from now on, as it is ("" answers with the entries kept).
    void answer_boards_with(std::string body) {
        std::lock_guard lock(mutex_);
        board_answer_ = std::move(body);
    }
    /// Called with each submission as it arrives, before it is answered.
    void on_post(std::function<void(const posted&)> fn) {
        std::lock_guard lock(mutex_);
        on_post_ = std::move(fn);
    }
    std::vector<posted> posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::size_t entries() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    void post(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        posted p;
        if (body.is_object())
            for (auto [key, field] : {std::pair{"player", &p.player}, std::pair{"secret", &p.secret},
                                      std::pair{"name", &p.name}, std::pair{"run", &p.run}})
                if (body.contains(key) && body[key].is_string()) *field = body[key].get<std::string>();
        posts_.push_back(p);
        if (on_post_) on_post_(p);
        auto fail = [&](int status, const std::string& why) {
            res.status = status;
            res.set_content(nlohmann::json{{"error", why}}.dump(), "application/json");
        };
        if (!refusal_.empty()) return fail(422, refusal_);
        std::string error;
        const auto run = game::run_recording::parse(p.run, error);
        if (!run) return fail(400, "The run does not read: " + error);
        for (std::size_t i = 0; i < texts_.size(); ++i)
            if (texts_[i] == p.run && players_[i] == p.player) return fail(409, "This run was already submitted.");
        texts_.push_back(p.run);
        players_.push_back(p.player);
        names_.push_back(p.name);
        entries_.push_back(*run);
        res.status = 201;
        res.set_content(nlohmann::json{{"entry",
                                        {{"id", std::to_string(texts_.size())},
                                         {"rank", int(texts_.size())},
                                         {"score", run->score},
                                         {"board", run->daily ? "daily" : "all"},
                                         {"date", "2027-01-05"},
                                         {"hero", run->role},
                                         {"name", p.name}}}}
                            .dump(),
                        "application/json");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::string refusal_, board_answer_;
    std::function<void(const posted&)> on_post_;
    std::vector<posted> posts_;
    std::vector<std::string> texts_, players_, names_;
    std::vector<game::run_recording> entries_;
    int board_reads_ = 0;
};

}  // namespace testing_game
