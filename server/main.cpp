// chromafall-board: the daily and all-time boards of verified runs.
//
//   chromafall-board --db FILE --port N                 SQLite in one file (made if missing)
//   chromafall-board --db postgresql://... --port N     PostgreSQL; many servers may share it
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "server/board_api.hpp"
#include "server/board_store.hpp"
#include "server/log_line.hpp"
#include "server/replay_child.hpp"

namespace {

// The folder is that of the running binary, read from Linux's /proc link, so it does not depend on
// where the server was started. If the link cannot be read, the current folder stands in.
std::filesystem::path own_folder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The game beside the server: installed together, or in the build tree.
std::string find_game() {
    const auto here = own_folder();
    for (const auto& p : {here / "chromafall", here.parent_path() / "app" / "chromafall"})
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    // Neither place holds an executable file; serve takes the empty string as "not found" and
    // exits with 2.
    return {};
}

// An environment variable that is set but empty counts as unset, so the path falls through from
// XDG_DATA_HOME to HOME and then to the current folder.
std::string default_db() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = data && *data ? std::filesystem::path(data)
        : home && *home                        ? std::filesystem::path(home) / ".local" / "share"
                                               : std::filesystem::current_path();
    return (base / "chromafall-board" / "board.sqlite").string();
}

// Runs the server from options to shutdown and returns the exit code: 2 without a game binary, 1
// if the database or the port cannot be opened, 0 after a stop. The steps build on one another:
// the signals are blocked before a thread is started here, and the port is bound before the log
// announces it.
int serve(int argc, char** argv) {
    CLI::App cli{"chromafall-board: the daily and all-time boards of verified runs"};
    std::string db = default_db(), host = "127.0.0.1", game, work_dir;
    int port = 8090;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one worker.
    int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    // -1 means "not given". Both defaults depend on --workers, so they are worked out after
    // parsing, and a queue of 0 stays a valid choice.
    int queue = -1, connections = -1;
    board::board_config config;
    // The option speaks in MiB while the limits hold bytes; this is converted before parsing so
    // that --help shows the configured default.
    int memory_mb = int(config.limits.memory_bytes >> 20);
    cli.add_option("--db", db, "an SQLite file (made if missing) or a postgresql:// connection string")
        ->capture_default_str();
    cli.add_option("--port", port, "the port to serve on (0: any free port, told in the log)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    cli.add_option("--host", host, "the address to serve on (0.0.0.0: every interface)")->capture_default_str();
    cli.add_option("--game", game, "the game's binary that replays the runs (default: beside this one)");
    cli.add_option("--workers", workers, "runs replayed at once")->capture_default_str()->check(CLI::Range(1, 256));
    cli.add_option("--queue", queue, "runs waiting for a replay beyond those (default: four a worker)")
        ->check(CLI::Range(0, 4096));
    cli.add_option("--threads", config.http_threads,
                   "threads answering requests, one for each open connection (default: workers + queue + 64)")
        ->check(CLI::Range(1, 4096));
    cli.add_option("--connections", connections,
                   "database connections kept: PostgreSQL's pool, or SQLite's readers (default: workers + 8)")
        ->check(CLI::Range(1, 256));
    cli.add_option("--trusted-proxy", config.trusted_proxies,
                   "a load balancer's address: its requests count for the client it names last in X-Forwarded-For");
    cli.add_option("--work-dir", work_dir, "where replays get their temporary folders (default: TMPDIR or /tmp)");
    cli.add_option("--submit-limit", config.submissions_per_minute, "runs a minute from one address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--player-limit", config.player_submissions_per_minute,
                   "runs a minute from one player (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--read-limit", config.reads_per_minute, "board reads a minute from one address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--replay-cpu", config.limits.cpu_seconds, "CPU seconds a replay may take")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600));
    cli.add_option("--replay-wall", config.limits.wall_seconds, "wall seconds a replay may take")
        ->capture_default_str()
        ->check(CLI::Range(1, 7200));
    cli.add_option("--replay-memory", memory_mb, "MiB of address space a replay may take")
        ->capture_default_str()
        ->check(CLI::Range(64, 65536));
    // This macro returns from serve by itself on --help or a bad option, so nothing below has run
    // by then.
    CLI11_PARSE(cli, argc, argv);

    // Widened to 64 bits before the shift: the largest value allowed, 65536 MiB, is 2^36 bytes and
    // would overflow an int.
    config.limits.memory_bytes = std::uint64_t(memory_mb) << 20;
    config.workers = workers;
    // With 8 workers and no --queue this gives 32; an explicit 0 is kept as 0.
    config.most_waiting = std::size_t(queue >= 0 ? queue : 4 * workers);
    config.game = game.empty() ? find_game() : game;
    // Checked at the start for a given path as well as a found one, so a wrong --game ends the
    // server here and not at the first replay.
    if (config.game.empty() || ::access(config.game.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "chromafall-board: the game's binary, which replays the runs, is not found%s%s (--game)\n",
                     game.empty() ? "" : " at ", game.c_str());
        return 2;
    }
    if (work_dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        work_dir = tmp && *tmp ? tmp : "/tmp";
    }
    config.work_dir = work_dir;
    // Folders carry the process id of the server that made them, and those whose process still
    // exists are left alone, so servers sharing a work folder do not delete each other's replays.
    if (const int stale = board::remove_stale_replays(work_dir))
        board::log_line("chromafall-board: removed " + std::to_string(stale) +
                        " replay folders left by a killed server");

    // The signals that stop the server are taken by one thread; every other thread blocks them.
    sigset_t stop_signals;
    // A thread inherits the mask of the one that creates it, so this must come before the store,
    // the server and the stopper are made. A thread that did not block SIGTERM could take it with
    // the default action, which kills the process without a clean stop.
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGUSR1);  // only from this process: the server ended by itself
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<board::board_store> store;
    // rfind from position 0 matches a prefix only; a name without one of these two prefixes is
    // treated as an SQLite file.
    const bool postgres = db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
    try {
        if (!postgres) {
            const auto folder = std::filesystem::path(db).parent_path();
            // A bare file name such as "board.sqlite" has an empty parent path, and there is no
            // folder to make.
            if (!folder.empty()) std::filesystem::create_directories(folder);
        }
        store = board::open_store(db, connections > 0 ? connections : workers + 8);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chromafall-board: %s\n", e.what());
        return 1;
    }
    // Declared after the store it is given, so it is destroyed before it.
    board::board_server server(*store, config);
    // The port really bound comes back, which differs from the one asked for when that was 0; the
    // log line below needs it.
    const int bound = server.bind(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "chromafall-board: cannot listen on %s:%d (in use?)\n", host.c_str(), port);
        return 1;
    }
    // Written by the stopper and read by this thread once serve() has returned.
    std::atomic<bool> by_signal{false};
    std::thread stopper([&] {
        int sig = 0;
        // sigwait needs its signals blocked in the calling thread; the stopper has that from the
        // mask it inherited.
        sigwait(&stop_signals, &sig);
        if (sig == SIGUSR1) return;
        by_signal = true;
        board::log_line(std::string("chromafall-board: stopping (") + (sig == SIGINT ? "SIGINT" : "SIGTERM") + ")");
        server.stop();
    });
    board::log_line("chromafall-board: listening on http://" + host + ":" + std::to_string(bound) + ", database " +
                    store->describe() + " (" + std::to_string(store->entry_count()) + " entries), " +
                    std::to_string(config.workers) + " replay workers, queue " + std::to_string(config.most_waiting) +
                    ", replays by " + config.game);
    server.serve();
    // Stopped otherwise than by a signal (the socket failed): the stopper is woken to end.
    if (!by_signal) pthread_kill(stopper.native_handle(), SIGUSR1);
    // Destroying a std::thread that is still joinable terminates the process, so both ways of
    // stopping have to end here.
    stopper.join();
    board::log_line("chromafall-board: stopped");
    return 0;
}

}  // namespace

// Catches what serve does not handle itself, such as an exception from the file system while the
// defaults are worked out, and turns it into a message and exit code 1.
int main(int argc, char** argv) {
    try {
        return serve(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chromafall-board: %s\n", e.what());
        return 1;
    }
}
