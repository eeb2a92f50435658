// Texture service against stb_image: a folder of 200 PNGs decoded through a new service and
// reloaded into a filled one, versus the same files decoded in one plain loop (freeing each
// image, or keeping them all as the cache does), and the cost of starting a background load.
// The plain loops read each file whole into one reused buffer, as the service does, and flip
// each image with the service's own row swap: both sides do the same I/O and hand back the
// same bottom-row-first pixels.
// A new service must keep every image in fresh memory, which the loop that frees each image
// never touches, so its figure against that loop carries the page faults of that memory; the
// figure against the loop that keeps them all shows the service's own cost. The reload
// (whose replaced buffers serve the new decodes) is measured against the loop that frees them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "orvResources/texture_service.h"
#include "resource_bench_ratio.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

constexpr int kImages = 200;
constexpr int kSide = 64;

// The folder of generated images, written once per process.
const std::vector<std::string>& Images() {
    static const std::vector<std::string> files = [] {
        const fs::path dir = fs::temp_directory_path() / "orv_texture_bench";
        fs::create_directories(dir);
        std::vector<unsigned char> pixels(kSide * kSide * 4);
        std::vector<std::string> paths;
        for (int i = 0; i < kImages; ++i) {
            for (std::size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = static_cast<unsigned char>(p * 31 + i);
            paths.push_back((dir / ("img" + std::to_string(i) + ".png")).string());
            stbi_write_png(paths.back().c_str(), kSide, kSide, 4, pixels.data(), kSide * 4);
        }
        return paths;
    }();
    return files;
}

std::string Folder() {
    return fs::path(Images().front()).parent_path().string();
}

// Reads the file at path whole into bytes with one open, fstat, read and close.
void ReadWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    bytes.resize(static_cast<std::size_t>(info.st_size));
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(bytes.size())) bytes.clear();
}

// Decodes the file at path (read into bytes) keeping its channels, flipped bottom row first.
unsigned char* DecodeFlipped(const std::string& path, std::vector<unsigned char>& bytes) {
    ReadWhole(path, bytes);
    int w = 0, h = 0, c = 0;
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &c, 0);
    FlipTextureVertically(pixels, w, h, c);
    return pixels;
}

void StbDirectLoop(benchmark::State& state) {
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        for (const std::string& path : Images()) {
            unsigned char* pixels = DecodeFlipped(path, bytes);
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        }
    }
}

// The same decodes with every image kept until the folder is done, as a cache must keep them:
// the fresh memory the kept images need is touched here too.
void StbKeepAllLoop(benchmark::State& state) {
    std::vector<unsigned char*> kept(Images().size());
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = DecodeFlipped(Images()[i], bytes);
        benchmark::DoNotOptimize(kept.data());
        for (unsigned char* pixels : kept) stbi_image_free(pixels);
    }
}

void ServiceDirectoryLoad(benchmark::State& state) {
    const std::string folder = Folder();
    for (auto _ : state) {
        TextureServiceImpl service;
        service.InitFromDirectory(folder, {"img7", "img9"});
        benchmark::DoNotOptimize(service.HasTexture("img0"));
    }
}

// Every key is replaced: the replaced buffers serve the new decodes.
void ServiceDirectoryReload(benchmark::State& state) {
    const std::string folder = Folder();
    TextureServiceImpl service;
    service.InitFromDirectory(folder, {});
    for (auto _ : state) {
        service.InitFromDirectory(folder, {"img7", "img9"});
        benchmark::DoNotOptimize(service.HasTexture("img0"));
    }
}

// Only the call is timed; the load finishes outside the measured region.
void ServiceAsyncCallReturns(benchmark::State& state) {
    const std::string folder = Folder();
    for (auto _ : state) {
        state.PauseTiming();
        auto service = std::make_unique<TextureServiceImpl>();
        state.ResumeTiming();
        service->InitFromDirectoryAsync(folder, {});
        state.PauseTiming();
        while (!service->IsReady()) std::this_thread::yield();
        service.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(StbDirectLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(StbKeepAllLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(ServiceDirectoryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(ServiceDirectoryReload)->Unit(benchmark::kMillisecond);
BENCHMARK(ServiceAsyncCallReturns)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    Images();
    const int result = orv::bench::RunWithRatios(argc, argv,
                                                 {{"ServiceDirectoryLoad", "StbDirectLoop", 1.15},
                                                  {"ServiceDirectoryLoad", "StbKeepAllLoop", 1.15},
                                                  {"ServiceDirectoryReload", "StbDirectLoop", 1.15},
                                                  {"ServiceAsyncCallReturns/iterations:50", nullptr, 1.0}});
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return result;
}
