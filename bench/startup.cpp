// Launch to the first presented frame: the game (its windowed start, `--ticks 1`) against a bare
// SDL window that presents one cleared frame, each started afresh as its own process several
// times in turn; the medians, their ratio, and the peak memory (resident) of each. Needs a display:
//
//     xvfb-run -a ./build/release/bench/bench_startup
//
// Each process says "first frame presented" on its standard error the moment it has; the time is
// taken here when that line arrives.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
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
    return 0;
}
