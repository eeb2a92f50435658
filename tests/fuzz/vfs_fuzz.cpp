// Fuzzes the archive reader: the input bytes become an archive file in the working
// folder, which is mounted, read through every listed path and a few made-up ones, then
// unmounted. Mount and stream messages are dropped so the fuzzer's output stays readable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "orvCore/virtual_file_system.h"
#include "quiet_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = (orv::fuzz::MuteStandardStreams(), true);
    (void)muted;

    static const std::string archive = "vfs_fuzz_" + std::to_string(::getpid()) + ".orvdata";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    VirtualFileSystem vfs;
    if (vfs.Mount(archive)) {
        std::vector<std::uint8_t> bytes;
        for (const std::string& path : vfs.ListFiles("")) {
            vfs.ReadFile(path, bytes);
            vfs.ReadFile("../" + path, bytes);
        }
        for (const char* path : {"", ".", "..", "../..", "a", "../scripts/autorun.lua", "C:\\x\\..\\y"}) {
            vfs.ReadFile(path, bytes);
            vfs.OpenFileStream(path);
        }
        vfs.UnmountAll();
    }
    // Normalisation of the raw bytes as a request path, independent of the archive layout.
    VirtualFileSystem::NormalizePath(std::string(reinterpret_cast<const char*>(data), size));
    std::remove(archive.c_str());
    return 0;
}
