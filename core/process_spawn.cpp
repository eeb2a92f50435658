// Linux process spawning for the platform helpers: posix_spawnp with output pipes for
// programs whose answer is read, a double fork for programs left running.
#include "process_spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace orv {
namespace {

std::vector<char*> ArgPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// The exit code of pid once it ended; -1 for a signal or a lost child.
int WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads both pipes to their ends at once, so a program filling one never blocks on it.
void ReadBoth(int outFd, std::string& output, int errFd, std::string& errors) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[2] = {&output, &errors};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                fds[i].fd = -1;  // poll skips negative descriptors
                --open;
            }
        }
    }
}

// Reports errno to the waiting parent and ends a forked child without running atexit code.
[[noreturn]] void FailChild(int reportFd) {
    int error = errno;
    [[maybe_unused]] ssize_t written = write(reportFd, &error, sizeof error);
    _exit(127);
}

}  // namespace

std::optional<CapturedRun> RunCaptured(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    int outFds[2];
    int errFds[2];
    if (pipe2(outFds, O_CLOEXEC) != 0) return std::nullopt;
    if (pipe2(errFds, O_CLOEXEC) != 0) {
        close(outFds[0]);
        close(outFds[1]);
        return std::nullopt;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFds[1], STDERR_FILENO);
    std::vector<char*> args = ArgPointers(argv);
    pid_t pid = 0;
    int spawnError = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outFds[1]);
    close(errFds[1]);
    if (spawnError != 0) {
        close(outFds[0]);
        close(errFds[0]);
        return std::nullopt;
    }
    CapturedRun run;
    ReadBoth(outFds[0], run.output, errFds[0], run.errors);
    close(outFds[0]);
    close(errFds[0]);
    run.exitCode = WaitForExit(pid);
    return run;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Prepared before forking: the child may only make async-signal-safe calls.
    std::vector<char*> args = ArgPointers(argv);
    int reportFds[2];
    if (pipe2(reportFds, O_CLOEXEC) != 0) return false;

    pid_t child = fork();
    if (child < 0) {
        close(reportFds[0]);
        close(reportFds[1]);
        return false;
    }
    if (child == 0) {
        close(reportFds[0]);
        pid_t grandchild = fork();
        if (grandchild < 0) FailChild(reportFds[1]);
        if (grandchild == 0) {
            execvp(args[0], args.data());
            FailChild(reportFds[1]);
        }
        _exit(0);
    }
    close(reportFds[1]);
    WaitForExit(child);
    // The report pipe closes on a successful exec, so an empty read means it started.
    int error = 0;
    ssize_t count = 0;
    do {
        count = read(reportFds[0], &error, sizeof error);
    } while (count < 0 && errno == EINTR);
    close(reportFds[0]);
    return count == 0;
}

}  // namespace orv
