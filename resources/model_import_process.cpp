// The parent's side of a model import: send the bytes to an importer program through a
// socket, read its reply until it comes or the time is up, and turn a crash, a limit or a
// malformed reply into an error text. A program that imported well serves the next import
// too (its heap is warm); after any failure it is ended and the next import starts a new one.
#include "model_import_process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "model_import_protocol.h"
#include "orvCore/config.h"
#include "orvCore/logger.h"
#include "orvCore/settings_values.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORV_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORV_SANITIZED_BUILD 1
#endif
#endif

extern char** environ;

namespace orv::res {
namespace {

namespace protocol = import_protocol;
using Clock = std::chrono::steady_clock;

// Sanitizer run-times reserve terabytes of address space, so an address-space limit would
// stop a sanitized importer before main; those builds import without it.
#ifdef ORV_SANITIZED_BUILD
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif

std::string DefaultProgram() {
    Dl_info info{};
    std::filesystem::path library;
    if (dladdr(reinterpret_cast<void*>(&ModelImportSettingsFromConfig), &info) != 0 && info.dli_fname) {
        library = info.dli_fname;
    } else {
        library = std::filesystem::read_symlink("/proc/self/exe");
    }
    return (std::filesystem::absolute(library).parent_path() / protocol::kProgramName).string();
}

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Everything the child does between fork and exec: async-signal-safe calls only.
[[noreturn]] void ExecImporter(int socketFd, char* const* argv, const rlimit& memory) {
    if (dup2(socketFd, STDIN_FILENO) < 0 || dup2(socketFd, STDOUT_FILENO) < 0)
        _exit(protocol::kExitNotStarted);
    close_range(STDERR_FILENO + 1, ~0u, 0);  // nothing of the parent's leaks into the importer
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (kLimitAddressSpace) setrlimit(RLIMIT_AS, &memory);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // an importer never outlives the thread that started it
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, environ);
    _exit(protocol::kExitNotStarted);
}

// How a child ended: its exit code, or the signal that ended it.
struct Ending {
    bool timedOut = false;
    bool signaled = false;
    int code = 0;
};

// Waits for the child until the deadline; past it the child is killed and reaped.
Ending Reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return {false, true, 0};
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return {true, false, 0};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (WIFSIGNALED(status)) return {false, true, WTERMSIG(status)};
    return {false, false, WEXITSTATUS(status)};
}

// What moving bytes to or from the child came to.
enum class Transfer { kDone, kClosed, kTimedOut };

// Waits until fd is ready for events, at most until the deadline.
bool WaitReady(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd ready{fd, events, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left + 1, 1 << 30)));
        if (polled > 0) return true;
        if (polled < 0 && errno != EINTR) return true;  // the read or write reports the error
    }
}

Transfer SendAll(int fd, const void* data, std::size_t size, Clock::time_point deadline) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        if (!WaitReady(fd, POLLOUT, deadline)) return Transfer::kTimedOut;
        const ssize_t count = send(fd, at, size, MSG_NOSIGNAL);  // a dead child is no SIGPIPE
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (count <= 0) return Transfer::kClosed;
        at += count;
        size -= static_cast<std::size_t>(count);
    }
    return Transfer::kDone;
}

Transfer ReceiveAll(int fd, void* data, std::size_t size, Clock::time_point deadline) {
    auto* at = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        if (!WaitReady(fd, POLLIN, deadline)) return Transfer::kTimedOut;
        const ssize_t count = recv(fd, at, size, 0);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (count <= 0) return Transfer::kClosed;
        at += count;
        size -= static_cast<std::size_t>(count);
    }
    return Transfer::kDone;
}

// One running importer program, ended (killed and reaped) with the object.
class ImporterChild {
public:
    ImporterChild(pid_t child, int socket, const ModelImportSettings& settings)
        : pid(child), fd(socket), program(settings.program), memoryLimit(settings.memoryLimitBytes) {}
    ~ImporterChild() {
        close(fd);
        if (!ended) {
            kill(pid, SIGKILL);
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ImporterChild(const ImporterChild&) = delete;
    ImporterChild& operator=(const ImporterChild&) = delete;

    // Whether it was started with these settings and still runs.
    bool Serves(const ModelImportSettings& settings) {
        if (program != settings.program || memoryLimit != settings.memoryLimitBytes) return false;
        int status = 0;
        ended = waitpid(pid, &status, WNOHANG) == pid;
        return !ended;
    }
    // Waits for it to end (killing it at the deadline) and says how it did.
    Ending Reaped(Clock::time_point deadline) {
        ended = true;
        return Reap(pid, deadline);
    }

    const pid_t pid;
    const int fd;

private:
    const std::string program;
    const std::uint64_t memoryLimit;
    bool ended = false;
};

std::unique_ptr<ImporterChild> StartImporter(const ModelImportSettings& settings, std::string& error) {
    // Everything the child needs is prepared before forking.
    std::string program = settings.program;
    char* argv[] = {program.data(), nullptr};
    const rlimit memory{settings.memoryLimitBytes, settings.memoryLimitBytes};
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        error = SystemError("cannot open a socket to the importer");
        return nullptr;
    }
    const pid_t pid = fork();
    if (pid == 0) ExecImporter(fds[1], argv, memory);
    close(fds[1]);
    if (pid < 0) {
        error = SystemError("cannot start the importer");
        close(fds[0]);
        return nullptr;
    }
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const int buffer = 1 << 20;  // fewer wake-ups for a large reply; best effort
    setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    return std::make_unique<ImporterChild>(pid, fds[0], settings);
}

// The importer kept for the next import after one that went well; ended at unload.
struct IdleImporter {
    std::mutex mutex;
    std::unique_ptr<ImporterChild> child;
};
IdleImporter idleImporter;

std::unique_ptr<ImporterChild> TakeIdleImporter(const ModelImportSettings& settings) {
    std::unique_ptr<ImporterChild> child;
    {
        std::lock_guard<std::mutex> lock(idleImporter.mutex);
        child = std::move(idleImporter.child);
    }
    if (child && !child->Serves(settings)) child.reset();
    return child;
}

void KeepIdleImporter(std::unique_ptr<ImporterChild> child) {
    std::unique_ptr<ImporterChild> spare;  // ended outside the lock
    std::lock_guard<std::mutex> lock(idleImporter.mutex);
    spare = std::move(idleImporter.child);
    idleImporter.child = std::move(child);
}

// A bounds-checked cursor over the reply; any read past its end marks it failed.
class ReplyReader {
public:
    ReplyReader(const std::uint8_t* bytes, std::size_t size) : at(bytes), end(bytes + size) {}

    bool ok() const { return !failed; }
    bool AtEnd() const { return at == end; }
    // Whether count records of size bytes each are still there (checked before reserving).
    bool Holds(std::uint64_t count, std::size_t size) {
        failed |= count > static_cast<std::uint64_t>(end - at) / size;
        return !failed;
    }
    const std::uint8_t* Take(std::size_t size) {
        if (failed || static_cast<std::size_t>(end - at) < size) {
            failed = true;
            return nullptr;
        }
        const std::uint8_t* taken = at;
        at += size;
        return taken;
    }
    template <typename T>
    T Get() {
        T value{};
        if (const std::uint8_t* bytes = Take(sizeof value)) std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    std::string Text() {
        const std::uint32_t size = Get<std::uint32_t>();
        const std::uint8_t* bytes = Take(size);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
    }

private:
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool failed = false;
};

bool ReadVertices(ReplyReader& in, std::vector<orvgeom::nsVertex>& vertices) {
    constexpr std::size_t kVertexBytes = protocol::kFloatsPerVertex * sizeof(float);
    const std::uint32_t count = in.Get<std::uint32_t>();
    if (!in.Holds(count, kVertexBytes)) return false;
    const std::uint8_t* data = in.Take(std::size_t{count} * kVertexBytes);
    vertices.resize(count);
    for (orvgeom::nsVertex& vertex : vertices) {
        float f[protocol::kFloatsPerVertex];
        std::memcpy(f, data, kVertexBytes);
        data += kVertexBytes;
        vertex.position = {f[0], f[1], f[2]};
        vertex.normal = {f[3], f[4], f[5]};
        vertex.tangent = {f[6], f[7], f[8]};
        vertex.bitangent = {f[9], f[10], f[11]};
        vertex.texCoords = {f[12], f[13]};
    }
    return true;
}

bool ReadIndices(ReplyReader& in, std::vector<std::uint32_t>& indices) {
    const std::uint32_t count = in.Get<std::uint32_t>();
    if (!in.Holds(count, sizeof(std::uint32_t))) return false;
    indices.resize(count);
    const std::uint8_t* data = in.Take(std::size_t{count} * sizeof(std::uint32_t));
    if (count > 0) std::memcpy(indices.data(), data, std::size_t{count} * sizeof(std::uint32_t));
    return true;
}

// The index that points past the mesh's vertices, if any, as an error text.
std::string CheckIndices(const ModelMesh& mesh) {
    for (std::uint32_t index : mesh.indices) {
        if (index >= mesh.vertices.size()) {
            return "face index " + std::to_string(index) + " is past the " +
                   std::to_string(mesh.vertices.size()) + " vertices of mesh \"" + mesh.name + "\"";
        }
    }
    return {};
}

const char* const kMalformed = "importer sent a malformed reply";

ImportOutcome ParseReply(const std::uint8_t* reply, std::size_t size) {
    const ImportOutcome malformed{{}, kMalformed};
    ReplyReader in(reply, size);
    const std::uint8_t* magic = in.Take(sizeof protocol::kMagic);
    if (!magic || std::memcmp(magic, protocol::kMagic, sizeof protocol::kMagic) != 0) return malformed;
    const std::uint32_t status = in.Get<std::uint32_t>();
    if (status == protocol::kStatusRefused) {
        std::string error = in.Text();
        if (!in.ok() || !in.AtEnd()) return malformed;
        return {{}, error.empty() ? "the importer gave no reason" : error};
    }
    const std::uint32_t meshCount = in.Get<std::uint32_t>();
    if (status != protocol::kStatusImported || !in.Holds(meshCount, 16)) return malformed;
    ImportOutcome outcome;
    outcome.meshes.resize(meshCount);
    for (ImportedMesh& item : outcome.meshes) {
        item.mesh.name = in.Text();
        item.materialIndex = in.Get<std::int32_t>();
        if (!ReadVertices(in, item.mesh.vertices) || !ReadIndices(in, item.mesh.indices)) return malformed;
        if (std::string error = CheckIndices(item.mesh); !error.empty()) return {{}, error};
    }
    if (!in.ok() || !in.AtEnd()) return malformed;
    return outcome;
}

std::string DurationText(std::chrono::milliseconds time) {
    const long long ms = time.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// The error of a child that ended (or was stopped) before its reply was complete.
std::string EndingError(const ModelImportSettings& settings, const Ending& ending) {
    if (ending.timedOut) return "import timed out (limit " + DurationText(settings.timeLimit) + ")";
    if (ending.signaled) return "importer crashed (signal " + std::to_string(ending.code) + ")";
    switch (ending.code) {
        case 0:
            return kMalformed;
        case protocol::kExitOutOfMemory:
            return "import ran out of memory (limit " + std::to_string(settings.memoryLimitBytes >> 20) +
                   " MiB)";
        case protocol::kExitNotStarted:
            return "importer could not be started: " + settings.program;
        default:
            return "importer crashed (exit code " + std::to_string(ending.code) + ")";
    }
}

// One request through child. On success the child may serve the next; otherwise it is done.
ImportOutcome Request(ImporterChild& child, const ModelImportSettings& settings,
                      const std::vector<std::uint8_t>& bytes, const std::string& hint) {
    const Clock::time_point deadline = Clock::now() + settings.timeLimit;
    const std::uint32_t hintSize = static_cast<std::uint32_t>(hint.size());
    const std::uint64_t byteCount = bytes.size();
    std::uint64_t replySize = 0;
    Transfer transfer = SendAll(child.fd, &hintSize, sizeof hintSize, deadline);
    if (transfer == Transfer::kDone) transfer = SendAll(child.fd, hint.data(), hint.size(), deadline);
    if (transfer == Transfer::kDone) transfer = SendAll(child.fd, &byteCount, sizeof byteCount, deadline);
    if (transfer == Transfer::kDone) transfer = SendAll(child.fd, bytes.data(), bytes.size(), deadline);
    if (transfer == Transfer::kDone) transfer = ReceiveAll(child.fd, &replySize, sizeof replySize, deadline);
    // A reply cannot be larger than what the child could hold.
    if (transfer == Transfer::kDone && replySize > settings.memoryLimitBytes) return {{}, kMalformed};
    std::unique_ptr<std::uint8_t[]> reply;
    if (transfer == Transfer::kDone) {
        reply.reset(new std::uint8_t[replySize]);  // uninitialised: every byte is received into
        transfer = ReceiveAll(child.fd, reply.get(), replySize, deadline);
    }
    if (transfer == Transfer::kDone) return ParseReply(reply.get(), replySize);
    return {{},
            EndingError(settings, child.Reaped(transfer == Transfer::kTimedOut ? Clock::now() : deadline))};
}

}  // namespace

ModelImportSettings ModelImportSettingsFromConfig() {
    ModelImportSettings settings;
    settings.program = DefaultProgram();
    if (const std::string* program = SettingText("model_importer"); program && !program->empty()) {
        settings.program = *program;
    }
    if (const std::string* text = SettingText("model_import_time_limit")) {
        const std::optional<double> seconds = ParseSettingNumber<double>(*text);
        if (seconds && std::isfinite(*seconds) && *seconds > 0 && *seconds < 1e6) {
            settings.timeLimit =
                std::chrono::milliseconds(static_cast<long long>(std::ceil(*seconds * 1000)));
        } else {
            WarnInvalidSetting("model_import_time_limit", *text);
        }
    }
    if (const std::optional<std::uint64_t> mib =
            PositiveSetting("model_import_memory_limit", std::uint64_t{1} << 40)) {
        settings.memoryLimitBytes = *mib << 20;
    }
    return settings;
}

ImportOutcome ImportInChildProcess(const ModelImportSettings& settings,
                                   const std::vector<std::uint8_t>& bytes, const std::string& hint) {
    std::unique_ptr<ImporterChild> child = TakeIdleImporter(settings);
    bool reused = child != nullptr;
    for (;;) {
        std::string error;
        if (!child) child = StartImporter(settings, error);
        if (!child) return {{}, error};
        ImportOutcome outcome = Request(*child, settings, bytes, hint);
        if (outcome.error.empty()) {
            KeepIdleImporter(std::move(child));
            return outcome;
        }
        child.reset();
        // An earlier import may have left a reused importer broken: the file gets a fresh one.
        const bool importerFailed = outcome.error.rfind("importer ", 0) == 0;
        if (!reused || !importerFailed) return outcome;
        reused = false;
    }
}

}  // namespace orv::res
