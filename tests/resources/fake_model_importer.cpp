// A stand-in for orvModelImporter that misbehaves on request, so the model service's tests
// can show what a crash, a hang or a bad reply becomes. It serves requests as the importer
// does; the first line of each "model" (blanks padding it to the service's minimum size are
// ignored) says what to do:
//   crash            abort
//   hang             sleep until killed
//   exit N           end with exit code N, no reply
//   limits           refuse with "as=N core=N fds=N": the limits and the extra open descriptors
//   pid              reply one empty mesh named after the process id, and serve on
//   reply            write the rest of the model as the whole reply, then exit 0
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "resources/model_import_protocol.h"

namespace {

bool ReadExactly(void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t count = read(STDIN_FILENO, at, size);
        if (count <= 0) return false;
        at += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

// The next request's model bytes (the hint is read and dropped).
bool ReadRequest(std::string& model) {
    std::uint32_t hintSize = 0;
    std::uint64_t size = 0;
    std::string hint;
    if (!ReadExactly(&hintSize, sizeof hintSize)) return false;
    hint.resize(hintSize);
    if (!ReadExactly(hint.data(), hintSize) || !ReadExactly(&size, sizeof size)) return false;
    model.resize(size);
    return ReadExactly(model.data(), size);
}

void WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (count <= 0) std::exit(1);
        done += static_cast<std::size_t>(count);
    }
}

std::string LimitText(int resource) {
    rlimit limit{};
    getrlimit(resource, &limit);
    return limit.rlim_cur == RLIM_INFINITY ? "unlimited" : std::to_string(limit.rlim_cur);
}

// Open descriptors besides the three standard ones (and the one reading the folder).
int ExtraDescriptors() {
    int count = 0;
    DIR* folder = opendir("/proc/self/fd");
    while (dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd > STDERR_FILENO && fd != dirfd(folder)) ++count;
    }
    closedir(folder);
    return count;
}

namespace protocol = orv::res::import_protocol;

void Append(std::string& to, std::uint32_t value) {
    to.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A framed reply of status and body.
std::string Framed(std::uint32_t status, const std::string& body) {
    const std::uint64_t size = 8 + body.size();
    std::string reply(reinterpret_cast<const char*>(&size), sizeof size);
    reply.append(protocol::kMagic, sizeof protocol::kMagic);
    Append(reply, status);
    return reply + body;
}

std::string Refusal(const std::string& text) {
    std::string body;
    Append(body, static_cast<std::uint32_t>(text.size()));
    return Framed(protocol::kStatusRefused, body + text);
}

std::string MeshNamed(const std::string& name) {
    std::string body;
    Append(body, 1);
    Append(body, static_cast<std::uint32_t>(name.size()));
    body += name;
    for (int field = 0; field < 3; ++field) Append(body, 0);  // material, vertex and index counts
    return Framed(protocol::kStatusImported, body);
}

}  // namespace

int main() {
    std::string model;
    while (ReadRequest(model)) {
        const std::size_t lineEnd = model.find('\n');
        std::string command = model.substr(0, lineEnd);
        command.erase(command.find_last_not_of(' ') + 1);
        const std::string rest = lineEnd == std::string::npos ? "" : model.substr(lineEnd + 1);

        if (command == "crash") std::abort();
        if (command == "hang") {
            for (;;) pause();
        }
        if (command.rfind("exit ", 0) == 0) _exit(std::atoi(command.c_str() + 5));
        if (command == "limits") {
            WriteAll(Refusal("as=" + LimitText(RLIMIT_AS) + " core=" + LimitText(RLIMIT_CORE) +
                             " fds=" + std::to_string(ExtraDescriptors())));
        } else if (command == "pid") {
            WriteAll(MeshNamed(std::to_string(getpid())));
        } else if (command == "reply") {
            WriteAll(rest);
            return 0;
        } else {
            return 2;
        }
    }
    return 0;
}
