// Starting programs from tests: the built orvane program and the tools around it, from an
// argument vector, with their output collected.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orv::test {

// The program's standard output without the info and debug lines the editor library logs
// while it loads and unloads and when the editor returns its console to the pool, which
// the host does not print itself.
inline std::string WithoutLoadLogLines(const std::string& out) {
    std::string kept;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = std::min(out.find('\n', start), out.size() - 1) + 1;
        const std::string line = out.substr(start, end - start);
        bool logged = false;
        for (const char* prefix : {"INFO: ObjectPool<", "DEBUG: Object created @ ",
                                   "DEBUG: Object destroyed @ ", "DESTROY: Console "})
            logged = logged || line.rfind(prefix, 0) == 0;
        if (!logged) kept += line;
        start = end;
    }
    return kept;
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    ::close(fd);
    return text;
}

// Starts a program (found on PATH when args[0] has no slash) from an argument vector in
// workingFolder; stderr goes to a file so that neither pipe can fill while the other is read.
inline RunResult RunProgram(const std::filesystem::path& workingFolder,
                            const std::vector<std::string>& args) {
    RunResult result;
    int outPipe[2];
    if (::pipe(outPipe) != 0) return result;
    const std::string errFile = (workingFolder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, outPipe[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    result.out = ReadAll(outPipe[0]);
    if (spawned != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    std::ifstream in(errFile);
    result.err.assign(std::istreambuf_iterator<char>(in), {});
    return result;
}

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (::access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace orv::test
