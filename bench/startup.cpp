// Launch to the first presented frame: the game (its windowed start, `--ticks 1`) against a bare
// SDL window that presents one cleared frame, each started afresh as its own process several
// times in turn; the medians, their ratio, and the peak memory (resident) of each. Needs a display:
//
//     xvfb-run -a ./build/release/bench/bench_startup
//
// Each process says "first frame presented" on its standard error the moment it has; the time is
// taken here when that line arrives.
//
// Then the main thread's CPU time while each runs in its window for a few seconds (its first
// screen, untouched, drawing at 60 frames a second), per second and per 1/60 s frame: the game,
// the bare window's loop, and Debian's `blockattack` (another SDL2 panel game) where it is
// installed. The main thread alone: the game's sound is mixed and made on threads of its own.
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/bare_window.hpp"

namespace {

constexpr const char* signal_line = "first frame presented";

struct launch {
    double seconds = 0;  // to the first presented frame
    double peak_mib = 0;
    bool ok = false;
};

/// Runs `argv` with its standard error read here.
launch run(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::_Exit(127);
    }
    close(fds[1]);
    launch out;
    std::string seen;
    char buf[4096];
    bool found = false;
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, std::size_t(n));
        if (!found && seen.find(signal_line) != std::string::npos) {
            found = true;
            out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.peak_mib = double(usage.ru_maxrss) / 1024.0;
    out.ok = found && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!out.ok) std::fprintf(stderr, "%s failed:\n%s\n", args[0].c_str(), seen.c_str());
    return out;
}

/// CPU seconds (user and system) of the main thread of `pid` so far, or -1.
double main_thread_cpu(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // The command name (field 2) may hold spaces: count the fields after its closing bracket.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double utime = -1, stime = -1;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    if (utime < 0 || stime < 0) return -1;
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

/// The main thread's CPU milliseconds per second of wall clock while `args` runs, measured over
/// `seconds` after `settle` seconds of start-up; the process is ended afterwards. -1 on failure.
double cpu_ms_per_second(std::vector<std::string> args, double settle, double seconds) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), STDOUT_FILENO);
            dup2(fileno(null), STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::_Exit(127);
    }
    if (pid < 0) return -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const double c0 = main_thread_cpu(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double c1 = main_thread_cpu(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (c0 < 0 || c1 < 0) return -1;
    return (c1 - c0) * 1000.0 / wall;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare-loop") {
        // The bare window drawing cleared frames at 60 a second until it is ended.
        std::string error;
        engine::present_bare_frames(60, error);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--bare-window") {
        std::string error;
        const bool ok = engine::present_bare_frame([] { std::fprintf(stderr, "%s\n", signal_line); }, error);
        if (!ok) std::fprintf(stderr, "no window: %s\n", error.c_str());
        return ok ? 0 : 1;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display: run it under xvfb-run -a\n");
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const auto save = std::filesystem::temp_directory_path() / ("chromafall-bench-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(save);
    std::vector<double> game_s, bare_s, game_mib, bare_mib;
    for (int i = 0; i < runs; ++i) {
        const launch bare = run({self, "--bare-window"});
        const launch game = run({CHROMAFALL_APP, "--ticks", "1", "--verbose", "--save-dir", save.string()});
        if (!bare.ok || !game.ok) return 1;
        bare_s.push_back(bare.seconds);
        bare_mib.push_back(bare.peak_mib);
        game_s.push_back(game.seconds);
        game_mib.push_back(game.peak_mib);
    }
    std::filesystem::remove_all(save);
    const double gs = median(game_s), bs = median(bare_s), gm = median(game_mib), bm = median(bare_mib);
    std::printf("%d runs each, medians\n", runs);
    std::printf("%-34s %10s %12s\n", "", "first frame", "peak memory");
    std::printf("%-34s %9.3f s %8.1f MiB\n", "game, launch to first frame", gs, gm);
    std::printf("%-34s %9.3f s %8.1f MiB\n", "bare SDL window, one frame", bs, bm);
    std::printf("%-34s %9.2f x %10.2f x\n", "ratio", gs / bs, gm / bm);

    // The main thread's CPU in a window, after 2 s of start-up, over 5 s.
    constexpr double settle = 2, span = 5;
    const auto play_save =
        std::filesystem::temp_directory_path() / ("chromafall-bench-cpu-" + std::to_string(getpid()));
    std::filesystem::create_directories(play_save);
    const double game_cpu =
        cpu_ms_per_second({CHROMAFALL_APP, "--fps", "60", "--save-dir", play_save.string()}, settle, span);
    std::filesystem::remove_all(play_save);
    const double bare_cpu = cpu_ms_per_second({self, "--bare-loop"}, settle, span);
    const char* other = "/usr/games/blockattack";
    const bool has_other = access(other, X_OK) == 0;
    const double other_cpu = has_other ? cpu_ms_per_second({other}, settle, span) : -1;
    std::printf("\nmain thread's CPU in a window, %.0f s after %.0f s of start-up\n", span, settle);
    std::printf("%-34s %10s %12s\n", "", "ms a second", "ms a frame");
    auto row = [](const char* what, double ms) {
        if (ms < 0) std::printf("%-34s %10s %12s\n", what, "-", "-");
        else std::printf("%-34s %10.1f %12.3f\n", what, ms, ms / 60.0);
    };
    row("game, start screen at 60 fps", game_cpu);
    row("bare SDL window at 60 fps", bare_cpu);
    if (has_other) {
        row("blockattack", other_cpu);
        if (game_cpu >= 0 && other_cpu > 0) std::printf("%-34s %10.2f x\n", "game / blockattack", game_cpu / other_cpu);
    } else {
        std::printf("(blockattack is not installed: apt-get install blockattack to compare with it)\n");
    }
    return 0;
}
