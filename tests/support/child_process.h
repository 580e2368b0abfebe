#pragma once

// Runs a piece of a test in a child process: under a file size limit, as on
// a full disk, or beside the test as a second program would.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>

namespace quorvant::test {

// Starts `body` in a child process and returns its id; the child ends with
// the body's result as its exit status (125 when it throws). With a limit,
// no file the child writes grows beyond `fileSizeLimit` bytes: a write
// beyond fails with EFBIG (SIGXFSZ is ignored), as on a full disk.
inline pid_t startChild(const std::function<int()>& body,
                        std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (fileSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*fileSizeLimit, *fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    int code = 125;
    try {
        code = body();
    } catch (const std::exception& e) {
        // the test sees only the status: say what ended the child
        std::fprintf(stderr, "child process: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "child process: an exception\n");
    }
    std::fflush(nullptr);
    ::_exit(code);
}

// The exit status of a child, or -1 when a signal ended it.
inline int waitForChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int runInChild(const std::function<int()>& body,
                      std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    return waitForChild(startChild(body, fileSizeLimit));
}

} // namespace quorvant::test
