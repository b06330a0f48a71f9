#include "server/replay_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <charconv>
#include <string_view>

namespace board {
namespace {

std::string read_all(const std::filesystem::path& p, std::size_t most = 1 << 20) {
    std::ifstream f(p, std::ios::binary);
    std::string s(most, '\0');
    f.read(s.data(), std::streamsize(most));
    s.resize(std::size_t(f.gcount()));
    return s;
}

bool write_new(const std::filesystem::path& p, const std::string& text) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += std::size_t(n);
    }
    return ::close(fd) == 0;
}

// The rest of the line after the first `mark` in `text`; empty without one.
std::string after(const std::string& text, std::string_view mark) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) return {};
    const std::size_t start = at + mark.size();
    return text.substr(start, text.find('\n', start) - start);
}

// `text` begins with a number followed by `then`: the number.
bool number_then(std::string_view text, std::string_view then, int& number) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc{} && end != text.data() && text.substr(std::size_t(end - text.data())).rfind(then, 0) == 0;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void become_replay(const char* out_file, char* const argv[], char* const envp[], pid_t parent,
                                const replay_limits& limits) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the server died before the line above
    const rlimit cpu{rlim_t(limits.cpu_seconds), rlim_t(limits.cpu_seconds + 1)};
    const rlimit memory{rlim_t(limits.memory_bytes), rlim_t(limits.memory_bytes)};
    const rlimit files{rlim_t(64) << 20, rlim_t(64) << 20};
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CPU, &cpu);
#ifndef __SANITIZE_ADDRESS__
    // (A build under AddressSanitizer maps terabytes of shadow memory: no address space limit.)
    ::setrlimit(RLIMIT_AS, &memory);
#else
    (void)memory;
#endif
    ::setrlimit(RLIMIT_FSIZE, &files);
    ::setrlimit(RLIMIT_CORE, &no_core);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_file, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // Nothing of the server's (its sockets, its database) reaches the replay.
    ::syscall(SYS_close_range, 3u, ~0u, 0u);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

// Waits for the child until `seconds` have passed; false if it is still running then.
bool wait_for(pid_t pid, int seconds, int& status, rusage& usage) {
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int rc;
        do {
            rc = ::poll(&p, 1, seconds * 1000);
        } while (rc < 0 && errno == EINTR);
        ::close(pidfd);
        if (rc == 0) return false;
        return ::wait4(pid, &status, 0, &usage) == pid;
    }
    // An older kernel: look every 10 ms.
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (::wait4(pid, &status, WNOHANG, &usage) == pid) return true;
        ::usleep(10000);
    }
    return false;
}

}  // namespace

replay_result replay_in_child(const std::string& game, const std::string& work_dir, const std::string& run_text,
                              std::uint64_t tick_bound, const replay_limits& limits) {
    replay_result r;
    // Named after this server, so that one started later knows a folder left by a kill.
    std::string templ =
        (std::filesystem::path(work_dir) / ("chromafall-verify-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(templ.data())) {
        r.detail = std::string("cannot make a folder for the replay: ") + std::strerror(errno);
        return r;
    }
    const std::filesystem::path dir = templ;
    struct cleanup {
        std::filesystem::path dir;
        ~cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } gone{dir};
    if (!write_new(dir / "best_run.txt", run_text)) {
        r.detail = "cannot write the run for the replay";
        return r;
    }
    // Everything the child needs is made before the fork.
    const std::string out = (dir / "output.txt").string();
    std::vector<std::string> args{game,
                                  "--headless",
                                  "--replay-best",
                                  "--save-dir",
                                  dir.string(),
                                  "--ticks",
                                  std::to_string(tick_bound),
                                  "--log",
                                  (dir / "replay.log").string()};
    std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.string(),
                                 "PATH=/usr/bin:/bin"};
    // A build under the sanitizers hands its options on (the suppressions of the game's tests).
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        r.detail = std::string("cannot start the replay: ") + std::strerror(errno);
        return r;
    }
    if (pid == 0) become_replay(out.c_str(), argv.data(), envp.data(), parent, limits);
    ::setpgid(pid, pid);  // as the child does: either may run first

    int status = 0;
    rusage usage{};
    if (!wait_for(pid, limits.wall_seconds, status, usage)) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        ::wait4(pid, &status, 0, &usage);
        r.how = replay_result::end::out_of_limits;
        r.detail = "the replay ran past its wall time of " + std::to_string(limits.wall_seconds) + " s";
        return r;
    }
    ::kill(-pid, SIGKILL);  // anything it left behind in its group
    r.cpu_seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const std::string said = read_all(out, 4096);
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        r.how = replay_result::end::out_of_limits;
        r.detail = sig == SIGXCPU || sig == SIGKILL ? "the replay ran out of CPU time"
                                                    : std::string("the replay was stopped by signal ") + strsignal(sig);
        if (sig == SIGABRT || sig == SIGSEGV) r.detail += " (out of memory?)";
        return r;
    }
    const int code = WEXITSTATUS(status);
    // The game tells how its replay ended in its log: as recorded, or where it went out of step.
    const std::string log = read_all(dir / "replay.log");
    const std::string matched = after(log, "replay: the best run ended with ");
    if (code == 0 && number_then(matched, " as recorded", r.score)) {
        r.how = replay_result::end::matched;
        return r;
    }
    if (const std::string differs = after(log, "replay: the best run no longer plays the same: ");
        code == 1 && !differs.empty()) {
        r.how = replay_result::end::differs;
        r.detail = differs;
        r.ended = number_then(after(differs, "it ended with "), " at tick", r.score);
        return r;
    }
    if (code == 1) {
        r.how = replay_result::end::differs;
        r.detail = "the replay did not reach its end";
        return r;
    }
    r.how = replay_result::end::failed;
    r.detail = "the replay exited with " + std::to_string(code) + ": " + said.substr(0, said.find('\n'));
    return r;
}

int remove_stale_replays(const std::string& work_dir) {
    constexpr std::string_view prefix = "chromafall-verify-";
    int removed = 0;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(work_dir, ec)) {
        const std::string name = item.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !item.is_directory(ec) || item.is_symlink(ec)) continue;
        int pid = 0;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const auto [end, e] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (e != std::errc{} || pid <= 0 || end == rest.data() + rest.size() || *end != '-') continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // its server still runs
        std::filesystem::remove_all(item.path(), ec);
        if (!ec) ++removed;
    }
    return removed;
}

}  // namespace board
