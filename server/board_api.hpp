#pragma once
// The board's HTTP API:
//   POST /v1/runs                       {"player", "secret", "name", "run"} -> {"entry": {...}}
//   GET  /v1/boards/daily/YYYY-MM-DD    ?limit=N&around=PLAYER -> {"entries": [...]}
//   GET  /v1/boards/all                 the same for the all-time board
//   GET  /v1/runs/ID                    the entry's run, as the game writes best_run.txt
//   GET  /v1/status                     {"entries", "verifying", "workers", "database"}
// Errors answer {"error": REASON}, a sentence the game shows as is. Every answer carries CORS
// headers, so the web page can read it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/daily.hpp"
#include "server/board_store.hpp"
#include "server/replay_child.hpp"

namespace board {

struct board_config {
    std::string game;  // the game's binary, which replays the runs
    std::string work_dir;  // where each replay gets its temporary folder
    replay_limits limits;
    int workers = 2;  // replays at once
    std::size_t most_waiting = 32;  // replays queued beyond those; more are turned away
    int http_threads = 0;  // threads answering requests (0: workers + most_waiting + 64)
    double submissions_per_minute = 30;  // per address (0: no limit)
    double player_submissions_per_minute = 10;  // per player
    double reads_per_minute = 1200;  // per address
    /// Load balancers in front: a request from one of them is counted for the address it forwards.
    std::vector<std::string> trusted_proxies;
    std::function<game::daily_date()> today = game::daily_date::today;
};

class board_server {
public:
    board_server(board_store& store, board_config config);
    ~board_server();
    /// Binds `host:port` (0: any free port); the port bound, or -1.
    int bind(const std::string& host, int port);
    /// Serves until stop().
    void serve();
    void stop();

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace board
