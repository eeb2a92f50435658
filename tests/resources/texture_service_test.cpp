// Texture service: directory loads (disk and archives), decoding and flipping, the
// direct loads and their errors, size limits checked on the header, reloads that reuse
// buffers, copies handed out, and the background loaders, also at process exit.
#include "orvResources/texture_service.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "orvResources/resources_globals.h"
#include "resource_fixtures.h"
#include "resources/image_decoder.h"

namespace {

using namespace orv::test;

// A 24-bit BMP of width x height (a negative height stores the top row first) whose pixel
// (x, y) is PixelByte(x, y, c) + shift; with no pixels, only the 54-byte header.
std::vector<std::uint8_t> MakeBmp(std::int32_t width, std::int32_t height, bool withPixels = true,
                                  int shift = 0) {
    std::vector<std::uint8_t> bmp(54, 0);
    // Writes the lowest byte first whatever the byte order of the host: 54 becomes 54, 0, 0, 0, as
    // the BMP format wants.
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(10, 54);  // pixels right after the headers
    put32(14, 40);  // BITMAPINFOHEADER
    // The cast keeps the bit pattern, so a height of -2 is stored as 0xFFFFFFFE and reads back as
    // a negative number.
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bmp[26] = 1;   // planes
    bmp[28] = 24;  // bits per pixel
    if (withPixels) {
        // Evaluated only when pixels are wanted. Negating INT_MIN would overflow, so that height
        // may be used for header-only files alone.
        const int rows = height < 0 ? -height : height;
        // BMP rows are padded to a multiple of 4 bytes: width 3 has 9 bytes and needs 3 more,
        // width 5 has 15 and needs 1, width 160 has 480 and needs none.
        const std::size_t padding = (4 - (static_cast<std::size_t>(width) * 3) % 4) % 4;
        for (int row = 0; row < rows; ++row) {
            const int y = height < 0 ? row : rows - 1 - row;  // bottom row first unless negative
            // BMP stores blue, green, red, so channel 2 is written first; the decoded image comes
            // back as red, green, blue.
            for (int x = 0; x < width; ++x)
                for (int c : {2, 1, 0}) bmp.push_back(static_cast<std::uint8_t>(PixelByte(x, y, c) + shift));
            bmp.insert(bmp.end(), padding, 0);
        }
    }
    // The total size is known only once the pixels are in.
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    return bmp;
}

// Row y of a fetched (bottom-row-first) image must be the generated row height-1-y.
void ExpectFlipped(const TextureRawData& raw, int width, int height, int channels, int shift = 0) {
    // The shape is checked before the loops, so their indexing stays inside the buffer. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_NE(raw.data, nullptr);
    ASSERT_EQ(raw.width, width);
    ASSERT_EQ(raw.height, height);
    ASSERT_EQ(raw.channels, channels);
    // With height 3, fetched row 0 must be generated row 2. The expected value is cut to a byte
    // just as in MakeBmp, so a shift that overflows still matches.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                ASSERT_EQ(raw.data[(y * width + x) * channels + c],
                          static_cast<unsigned char>(PixelByte(x, height - 1 - y, c) + shift))
                    << "x " << x << " y " << y << " c " << c;
}

class TextureServiceTest : public ::testing::Test {
protected:
    void SetUp() override { LOG.ClearLogs(); }
    TempDir dir;
    // Declared after dir and therefore destroyed before it, so the service is gone by the time the
    // folder is removed. Being separate from the global service, it shares no textures with other
    // tests.
    TextureServiceImpl service;
};

TEST_F(TextureServiceTest, DecodesKeepingChannelsAndFlipsRows) {
    struct Case {
        int width, height, channels;
    };
    // The cases cover 1 to 4 channels, odd and even heights and a single pixel. Channels and
    // height go into the key, which keeps the five entries apart.
    for (const Case c : {Case{2, 3, 1}, Case{3, 2, 2}, Case{1, 1, 3}, Case{4, 5, 4}, Case{2, 4, 3}}) {
        const std::string key = "img" + std::to_string(c.channels) + "_" + std::to_string(c.height);
        ASSERT_TRUE(service.LoadTextureFromMemory(MakePng(c.width, c.height, c.channels), key)) << key;
        TextureRawData raw = service.GetRawByName(key);
        ExpectFlipped(raw, c.width, c.height, c.channels);
        // The pixels belong to the caller, and each fetched copy has to go back through the
        // service.
        service.FreeRawData(raw.data);
    }
}

TEST(FlipTextureVertically, OddHeightKeepsMiddleRowAndOneRowIsUnchanged) {
    std::vector<unsigned char> rows{1, 1, 2, 2, 3, 3};  // width 1, 2 channels, height 3
    FlipTextureVertically(rows.data(), 1, 3, 2);
    EXPECT_EQ(rows, (std::vector<unsigned char>{3, 3, 2, 2, 1, 1}));
    std::vector<unsigned char> single{9, 8, 7};
    FlipTextureVertically(single.data(), 3, 1, 1);
    EXPECT_EQ(single, (std::vector<unsigned char>{9, 8, 7}));
    FlipTextureVertically(nullptr, 3, 3, 1);  // nothing to do, nothing touched
}

TEST_F(TextureServiceTest, DirectoryLoadTakesSupportedExtensionsInAnyCaseAndKeysByStem) {
    WriteBytes(dir / "A.PNG", MakePng(2, 2, 3));
    WriteBytes(dir / "sub/b.jpg", MakePng(2, 2, 3));  // content decides the format, not the name
    WriteBytes(dir / "sub/deeper/x.y.bmp", MakePng(1, 1, 1));
    // The content is a valid PNG, so the extension alone can be the reason for leaving this file
    // out.
    WriteBytes(dir / "c.gif", MakePng(2, 2, 3));
    WriteBytes(dir / "notes.txt", {1, 2, 3});
    service.InitFromDirectory(dir.str(), {});
    EXPECT_TRUE(service.HasTexture("A"));
    EXPECT_TRUE(service.IsTextureReady("b"));
    EXPECT_TRUE(service.HasTexture("x.y"));
    EXPECT_FALSE(service.HasTexture("c"));
    EXPECT_FALSE(service.HasTexture("notes"));
    // Files with other extensions are passed over silently; they are not tried and reported as
    // failed.
    EXPECT_TRUE(LoggedErrors().empty());
    EXPECT_FALSE(service.IsReady()) << "only background loads set the ready flag";
}

TEST_F(TextureServiceTest, PriorityStemsLoadFirstAndFailuresAreLoggedAndSkipped) {
    // Undecodable files make the load order visible in the log.
    for (const char* name : {"a.png", "b.png", "c.png"}) WriteText(dir / name, "not an image");
    WriteBytes(dir / "good.png", MakePng(1, 2, 4));
    // "missing" matches no file and must do no harm. Only the first failure is compared below,
    // because the order of the files without priority is left open.
    service.InitFromDirectory(dir.str(), {"b", "missing"});
    std::vector<std::string> failed;
    for (const std::string& error : LoggedErrors()) {
        ASSERT_EQ(error.rfind("[TextureService] Failed to load: ", 0), 0u) << error;
        // Cuts the message down to the path: it starts at the folder and runs 6 characters past
        // it, the length of "/b.png".
        failed.push_back(error.substr(error.find(dir.str())).substr(0, dir.str().size() + 6));
    }
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0], dir / "b.png");
    EXPECT_TRUE(service.HasTexture("good"));
}

TEST_F(TextureServiceTest, SameStemInTwoFoldersKeepsOneEntry) {
    WriteBytes(dir / "one/tile.png", MakePng(1, 1, 3));
    WriteBytes(dir / "two/tile.png", MakePng(2, 2, 3));
    // The walk's own order decides which file comes later and so replaces the other.
    int expectedWidth = 0;
    // The order of a directory walk is unspecified, so the test makes the same walk and remembers
    // the last file it meets. The widths 1 and 2 tell which image won.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (entry.is_regular_file()) expectedWidth = entry.path().parent_path().filename() == "one" ? 1 : 2;
    }
    service.InitFromDirectory(dir.str(), {});
    TextureRawData raw = service.GetRawByName("tile");
    EXPECT_EQ(raw.width, expectedWidth);
    EXPECT_EQ(raw.height, expectedWidth);
    service.FreeRawData(raw.data);
}

// The folder as a deployed program names it ("../textures"), stored keys without the "../".
TEST_F(TextureServiceTest, FolderMissingOnDiskIsListedFromTheArchives) {
    // "texturesX/near.png" begins with the same letters but lies in another folder, so comparing
    // the prefix without its slash would wrongly pick it up. The mixed case of "Icon.Png" checks
    // that extensions are matched here as they are on disk.
    MountedArchive archive(dir, {{"textures/ui/Icon.Png", MakePng(2, 2, 4)},
                                 {"textures/readme.txt", {1}},
                                 {"texturesX/near.png", MakePng(1, 1, 1)},
                                 {"other/skip.png", MakePng(1, 1, 1)}});
    service.InitFromDirectory("../textures", {});
    EXPECT_TRUE(service.HasTexture("Icon"));
    EXPECT_FALSE(service.HasTexture("near"));
    EXPECT_FALSE(service.HasTexture("skip"));
    EXPECT_FALSE(service.HasTexture("readme"));
}

TEST_F(TextureServiceTest, LoadFromFileReadsTheDiskOnly) {
    // This image exists only in the archive, so a direct load that fell back to archives would
    // find it.
    MountedArchive archive(dir, {{"packed/only.png", MakePng(1, 1, 3)}});
    EXPECT_FALSE(service.LoadTextureFromFile("packed/only.png", "only"));
    EXPECT_FALSE(service.LoadTextureFromFile(dir / "absent.png", "absent"));
    EXPECT_FALSE(service.LoadTextureFromFile(dir.str(), "folder"));
    // Opening a named pipe for reading normally blocks until something opens the other end, which
    // nothing here does. A loader that simply opened it would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    EXPECT_FALSE(service.LoadTextureFromFile(dir / "pipe.png", "pipe")) << "must not wait for a writer";
    WriteBytes(dir / "disk.png", MakePng(3, 2, 3));
    EXPECT_TRUE(service.LoadTextureFromFile(dir / "disk.png", "disk"));
    EXPECT_TRUE(service.HasTexture("disk"));
    EXPECT_FALSE(service.HasTexture("only"));
    // These failures are told by the return value alone and leave no error in the log.
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(TextureServiceTest, MalformedImagesFailCleanlyWithTheirMessages) {
    const std::vector<std::uint8_t> png = MakePng(8, 8, 4);
    // Half of the file keeps the PNG's header intact but cuts off the data after it, so the
    // failure comes later than for garbage.
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<std::uint8_t> garbage(300);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Just the 8 signature bytes, with no chunk after them.
    std::vector<std::uint8_t> headerOnly(png.begin(), png.begin() + 8);

    EXPECT_FALSE(service.LoadTextureFromMemory({}, "empty"));
    EXPECT_TRUE(LoggedError("[TextureService] Empty buffer for key: empty"));
    for (const auto& bytes : {truncated, garbage, headerOnly}) {
        LOG.ClearLogs();
        EXPECT_FALSE(service.LoadTextureFromMemory(bytes, "bad"));
        EXPECT_TRUE(LoggedError("[TextureService] Failed to decode from memory, key: bad"));
    }
    // Failed decodes must not leave an entry behind, not even an empty one.
    EXPECT_FALSE(service.HasTexture("bad"));
    EXPECT_EQ(service.GetRawByName("bad").data, nullptr);
}

TEST_F(TextureServiceTest, HeadersOverTheLimitsOrWithoutPixelsAreRefusedBeforeDecoding) {
    const ImageLimits defaults = service.GetImageLimits();
    EXPECT_EQ(defaults.maxSide, 16384);
    EXPECT_EQ(defaults.maxDecodedBytes, 512ull << 20);
    // The cases keep the two limits apart. 16385 x 1 is one pixel too long but needs only 49155
    // bytes. 16000 x 16000 is within the side limit but needs 768000000 bytes, more than
    // 536870912. INT_MIN has a reason of its own, since it has no positive counterpart to serve as
    // a height.
    struct Case {
        std::int32_t width, height;
        const char* reason;
    };
    // Header-only files: decoding any of them would read past the end or allocate hundreds of MB.
    for (const Case c : {Case{16385, 1,
                              "image of 16385x1 with 3 channels exceeds the limits (16384 pixels a side, "
                              "536870912 bytes decoded)"},
                         Case{1, 16385, "image of 1x16385 with 3 channels exceeds the limits"},
                         Case{16000, 16000, "image of 16000x16000 with 3 channels exceeds the limits"},
                         Case{0, 0, "image has no pixels (0x0)"}, Case{0, 5, "image has no pixels (0x5)"},
                         Case{5, 0, "image has no pixels (5x0)"}, Case{-3, 2, "image has no pixels (-3x2)"},
                         Case{1, INT_MIN, "BMP height out of range"}}) {
        LOG.ClearLogs();
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_FALSE(service.LoadTextureFromMemory(MakeBmp(c.width, c.height, false), "bomb")) << what;
        // Only the beginning of the entry is compared, so most cases can give their reason without
        // the limits that follow it.
        EXPECT_TRUE(LoggedError(std::string("[TextureService] Not decoded: key bomb: ") + c.reason)) << what;
        // Two entries are expected: the reason for the refusal and the general failure that names
        // the key.
        EXPECT_TRUE(LoggedError("[TextureService] Failed to decode from memory, key: bomb")) << what;
    }
    EXPECT_FALSE(service.HasTexture("bomb"));

    // A BMP stored top row first has a negative height and is an ordinary image.
    ASSERT_TRUE(service.LoadTextureFromMemory(MakeBmp(3, -2), "topdown"));
    TextureRawData raw = service.GetRawByName("topdown");
    ExpectFlipped(raw, 3, 2, 3);
    service.FreeRawData(raw.data);

    // The limits are settings: on either side, and on the decoded bytes.
    service.SetImageLimits({8, 1 << 20});
    // The byte limit of 1 << 20 is far off, so the side alone decides: 9 is refused, while exactly
    // 8 is allowed.
    EXPECT_FALSE(service.LoadTextureFromMemory(MakePng(9, 2, 1), "wide"));
    EXPECT_TRUE(service.LoadTextureFromMemory(MakePng(8, 8, 4), "square"));
    service.SetImageLimits({1000, 63});
    // 4 x 4 x 4 is 64 bytes, one over the limit of 63, while the three-channel image needs only
    // 48. The side limit of 1000 plays no part.
    EXPECT_FALSE(service.LoadTextureFromMemory(MakePng(4, 4, 4), "rgba"));
    EXPECT_TRUE(service.LoadTextureFromMemory(MakePng(4, 4, 3), "rgb"));
}

TEST_F(TextureServiceTest, LargeFilesAreRefusedOnTheirFirstBytesAndOtherwiseReadWhole) {
    // Both are larger than the part of a file read before its header is checked.
    std::vector<std::uint8_t> bomb = MakeBmp(16000, 16000, false);
    // The zeros bring the file to 204800 bytes, but they are no match for the 16000 x 16000 pixels
    // its header announces.
    bomb.resize(200 * 1024, 0);
    WriteBytes(dir / "big/bomb.bmp", bomb);
    // 160 x 160 x 3 = 76800 bytes of pixels after a 54-byte header. Comparing every pixel below
    // shows that the rest of the file was read too.
    WriteBytes(dir / "big/photo.bmp", MakeBmp(160, 160));
    service.InitFromDirectory(dir / "big", {});
    EXPECT_FALSE(service.HasTexture("bomb"));
    EXPECT_TRUE(
        LoggedError("[TextureService] Not decoded: " + (dir / "big/bomb.bmp") + ": image of 16000x16000"));
    EXPECT_TRUE(LoggedError("[TextureService] Failed to load: " + (dir / "big/bomb.bmp")));
    TextureRawData raw = service.GetRawByName("photo");
    ExpectFlipped(raw, 160, 160, 3);
    service.FreeRawData(raw.data);

    LOG.ClearLogs();
    // The direct load must refuse the file for the same reason as the folder load, naming the path
    // in its entry.
    EXPECT_FALSE(service.LoadTextureFromFile(dir / "big/bomb.bmp", "bomb"));
    EXPECT_TRUE(
        LoggedError("[TextureService] Not decoded: " + (dir / "big/bomb.bmp") + ": image of 16000x16000"));
}

TEST_F(TextureServiceTest, ReloadingAFolderReplacesEveryImageWithItsNewPixels) {
    // Same sizes in both rounds, so each decode may take the buffer its predecessor replaced.
    const std::vector<std::string> stems{"a", "b", "c", "d"};
    for (int round = 0; round < 2; ++round) {
        for (const std::string& stem : stems)
            WriteBytes(dir / (stem + ".bmp"), MakeBmp(5, 3, true, round * 100));
        service.InitFromDirectory(dir.str(), {});
        for (const std::string& stem : stems) {
            TextureRawData raw = service.GetRawByName(stem);
            ExpectFlipped(raw, 5, 3, 3, round * 100);
            service.FreeRawData(raw.data);
        }
    }
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST(ImageDecoder, ADecodeTakesTheSpareBufferOfExactlyItsSize) {
    const std::vector<std::uint8_t> bmp = MakeBmp(5, 3);
    orv::res::SpareBuffer spare;
    // 5 x 3 pixels of 3 channels need exactly these 45 bytes. The buffer comes from malloc,
    // matching the free at the end of the test.
    auto* exact = static_cast<unsigned char*>(std::malloc(5 * 3 * 3));
    spare.Keep(TexturePixels(exact), 5 * 3 * 3);
    orv::res::DecodedImage reused = orv::res::DecodeImage(bmp.data(), bmp.size(), {}, &spare);
    // The same address proves that the image was decoded into the spare buffer and not into a new
    // one.
    EXPECT_EQ(reused.pixels.get(), exact);
    EXPECT_EQ(spare.Take(5 * 3 * 3), nullptr) << "handed out once only";

    auto* other = static_cast<unsigned char*>(std::malloc(7));
    spare.Keep(TexturePixels(other), 7);
    orv::res::DecodedImage fresh = orv::res::DecodeImage(bmp.data(), bmp.size(), {}, &spare);
    // 7 bytes cannot hold the 45 of this image, so the decoder has to allocate and leave the spare
    // where it is.
    EXPECT_NE(fresh.pixels.get(), other);
    EXPECT_EQ(std::memcmp(fresh.pixels.get(), reused.pixels.get(), 5 * 3 * 3), 0);
    EXPECT_EQ(spare.Take(7), other) << "a spare of another size stays";
    // Take gave the buffer up, so the test has to free it.
    std::free(other);
}

TEST_F(TextureServiceTest, HandedOutCopySurvivesAReloadOfItsKey) {
    ASSERT_TRUE(service.LoadTextureFromMemory(MakePng(2, 2, 1), "k"));
    TextureRawData first = service.GetRawByName("k");
    // Loads a larger image under the same key while the first copy is still held, so a shared
    // buffer would be replaced under its holder.
    ASSERT_TRUE(service.LoadTextureFromMemory(MakePng(4, 4, 3), "k"));
    ExpectFlipped(first, 2, 2, 1);  // ASan would catch a buffer shared with the cache
    service.FreeRawData(first.data);
    TextureRawData second = service.GetRawByName("k");
    EXPECT_EQ(second.width, 4);
    service.FreeRawData(second.data);
    // Null must be accepted, since a failed fetch returns null data and callers pass it back
    // unchecked, as the polling in the background test does.
    service.FreeRawData(nullptr);

    const TextureRawData unknown = service.GetRawByName("unknown");
    EXPECT_EQ(unknown.data, nullptr);
    EXPECT_EQ(unknown.width + unknown.height + unknown.channels, 0);
    // The key is loaded at this point, yet this call is expected to return no data.
    EXPECT_EQ(service.LoadTextureRaw("k").data, nullptr);
}

// Writes count small images into folder; returns their stems.
std::vector<std::string> FillFolder(const std::string& folder, int count) {
    std::vector<std::string> stems;
    // Encoded once and written count times; the tests that use it look at keys and timing, not at
    // the pixels.
    const std::vector<std::uint8_t> png = MakePng(16, 16, 4);
    for (int i = 0; i < count; ++i) {
        stems.push_back("t" + std::to_string(i));
        WriteBytes(folder + "/" + stems.back() + ".png", png);
    }
    return stems;
}

TEST_F(TextureServiceTest, BackgroundLoadReportsReadyOnlyWhenTheLastOneEnds) {
    // 150 images against one, so the small load is likely to end first. The flag must still wait
    // for the big one.
    const std::vector<std::string> big = FillFolder(dir / "big", 150);
    const std::vector<std::string> small = FillFolder(dir / "small", 1);
    // UI thread reads while the loaders write.
    service.InitFromDirectoryAsync(dir / "big", {});
    service.InitFromDirectoryAsync(dir / "small", {});
    EXPECT_FALSE(service.IsReady());
    // The polling is also the concurrent reader. Until "t0" is loaded it gets null data, which
    // FreeRawData accepts.
    ASSERT_TRUE(WaitFor([&] {
        TextureRawData raw = service.GetRawByName("t0");
        service.FreeRawData(raw.data);
        return service.IsReady();
    }));
    // Once the flag is set, each image of the big folder must be there without any further
    // waiting.
    for (const std::string& stem : big) EXPECT_TRUE(service.HasTexture(stem)) << stem;

    service.InitFromDirectoryAsync(dir / "small", {});  // a new load clears the flag again
    ASSERT_TRUE(WaitFor([&] { return service.IsReady(); }));
}

TEST(TextureServiceLifetime, DestroyingDuringABackgroundLoadJoinsTheLoader) {
    TempDir dir;
    FillFolder(dir / "many", 100);
    // Several rounds give the destruction more than one chance to meet the loaders at a different
    // point of their work.
    for (int round = 0; round < 3; ++round) {
        auto service = std::make_unique<TextureServiceImpl>();
        service->InitFromDirectoryAsync(dir / "many", {});
        // A second load is started while the first may still be running, so the destructor has
        // more than one loader to join.
        service->InitFromDirectoryAsync(dir / "many", {});
        service.reset();  // a detached loader would now use freed memory
    }
}

// The library's own service, as the process exits while its loader still walks and loads
// thousands of files: the exit must join it cleanly (ASan reports a use of anything destroyed).
TEST(TextureServiceLifetime, ExitDuringABackgroundLoadOfAHugeFolderIsClean) {
    TempDir dir;
    const std::vector<std::uint8_t> png = MakePng(1, 1, 1);
    // 40 folders of 100 files make 4000 to load. The stems repeat from folder to folder, so only
    // 100 different keys come out of them.
    for (int folder = 0; folder < 40; ++folder)
        for (int i = 0; i < 100; ++i)
            WriteBytes(dir / ("many/f" + std::to_string(folder) + "/t" + std::to_string(i) + ".png"), png);
    // The delays let the exit fall at different stages, from right after the start to some way
    // into the load.
    for (const int delayMs : {0, 1, 3, 10, 30}) {
        // The statement runs in a child process, so the exit ends only that one. It uses std::exit
        // because that runs the destructors of global objects, among them the texture service.
        EXPECT_EXIT(
            {
                gTextureService.InitFromDirectoryAsync(dir / "many", {});
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << "exit after " << delayMs << " ms";
    }
}

TEST_F(TextureServiceTest, BackgroundLoadOfAMissingFolderStillEnds) {
    service.InitFromDirectoryAsync(dir / "nowhere", {});
    // A load that finds no folder must still set the flag, or a caller that polls IsReady would
    // wait forever.
    EXPECT_TRUE(WaitFor([&] { return service.IsReady(); }));
}

}  // namespace
