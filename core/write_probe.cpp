// The writability probe. It never opens an existing file: probing by creating it for
// writing would truncate (and then delete) whatever it held.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "orvCore/platform_helpers.h"

namespace {

bool ExistingIsWritable(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

}  // namespace

bool CanWriteFile(const std::string& path) {
    if (path.empty()) return false;
    const char* name = path.c_str();
    // O_EXCL also refuses to follow a symbolic link, dangling or not.
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST && ExistingIsWritable(name);
    close(fd);
    unlink(name);
    return true;
}
