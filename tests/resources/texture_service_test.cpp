// Texture service: directory loads (disk and archives), decoding and flipping, the
// direct loads and their errors, copies handed out, and the background loaders.
#include "orvResources/texture_service.h"

#include "resource_fixtures.h"

namespace {

using namespace orv::test;

// Row y of a fetched (bottom-row-first) image must be the generated row height-1-y.
void ExpectFlipped(const TextureRawData& raw, int width, int height, int channels) {
    ASSERT_NE(raw.data, nullptr);
    ASSERT_EQ(raw.width, width);
    ASSERT_EQ(raw.height, height);
    ASSERT_EQ(raw.channels, channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                ASSERT_EQ(raw.data[(y * width + x) * channels + c], PixelByte(x, height - 1 - y, c))
                    << "x " << x << " y " << y << " c " << c;
}

class TextureServiceTest : public ::testing::Test {
protected:
    void SetUp() override { LOG.ClearLogs(); }
    TempDir dir;
    TextureServiceImpl service;
};

TEST_F(TextureServiceTest, DecodesKeepingChannelsAndFlipsRows) {
    struct Case {
        int width, height, channels;
    };
    for (const Case c : {Case{2, 3, 1}, Case{3, 2, 2}, Case{1, 1, 3}, Case{4, 5, 4}, Case{2, 4, 3}}) {
        const std::string key = "img" + std::to_string(c.channels) + "_" + std::to_string(c.height);
        ASSERT_TRUE(service.LoadTextureFromMemory(MakePng(c.width, c.height, c.channels), key)) << key;
        TextureRawData raw = service.GetRawByName(key);
        ExpectFlipped(raw, c.width, c.height, c.channels);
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
    WriteBytes(dir / "c.gif", MakePng(2, 2, 3));
    WriteBytes(dir / "notes.txt", {1, 2, 3});
    service.InitFromDirectory(dir.str(), {});
    EXPECT_TRUE(service.HasTexture("A"));
    EXPECT_TRUE(service.IsTextureReady("b"));
    EXPECT_TRUE(service.HasTexture("x.y"));
    EXPECT_FALSE(service.HasTexture("c"));
    EXPECT_FALSE(service.HasTexture("notes"));
    EXPECT_TRUE(LoggedErrors().empty());
    EXPECT_FALSE(service.IsReady()) << "only background loads set the ready flag";
}

TEST_F(TextureServiceTest, PriorityStemsLoadFirstAndFailuresAreLoggedAndSkipped) {
    // Undecodable files make the load order visible in the log.
    for (const char* name : {"a.png", "b.png", "c.png"}) WriteText(dir / name, "not an image");
    WriteBytes(dir / "good.png", MakePng(1, 2, 4));
    service.InitFromDirectory(dir.str(), {"b", "missing"});
    std::vector<std::string> failed;
    for (const std::string& error : LoggedErrors()) {
        ASSERT_EQ(error.rfind("[TextureService] Failed to load: ", 0), 0u) << error;
        failed.push_back(error.substr(error.find(dir.str())).substr(0, dir.str().size() + 6));
    }
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0], dir / "b.png");
    EXPECT_TRUE(service.HasTexture("good"));
}

TEST_F(TextureServiceTest, SameStemInTwoFoldersKeepsOneEntry) {
    WriteBytes(dir / "one/tile.png", MakePng(1, 1, 3));
    WriteBytes(dir / "two/tile.png", MakePng(2, 2, 3));
    service.InitFromDirectory(dir.str(), {});
    TextureRawData raw = service.GetRawByName("tile");
    EXPECT_TRUE(raw.width == 1 || raw.width == 2);
    service.FreeRawData(raw.data);
}

TEST_F(TextureServiceTest, FolderMissingOnDiskIsListedFromTheArchives) {
    MountedArchive archive(dir, {{"textures/ui/Icon.Png", MakePng(2, 2, 4)},
                                 {"textures/readme.txt", {1}},
                                 {"other/skip.png", MakePng(1, 1, 1)}});
    service.InitFromDirectory("textures/", {});
    EXPECT_TRUE(service.HasTexture("Icon"));
    EXPECT_FALSE(service.HasTexture("skip"));
    EXPECT_FALSE(service.HasTexture("readme"));
}

TEST_F(TextureServiceTest, LoadFromFileReadsTheDiskOnly) {
    MountedArchive archive(dir, {{"packed/only.png", MakePng(1, 1, 3)}});
    EXPECT_FALSE(service.LoadTextureFromFile("packed/only.png", "only"));
    EXPECT_FALSE(service.LoadTextureFromFile(dir / "absent.png", "absent"));
    EXPECT_FALSE(service.LoadTextureFromFile(dir.str(), "folder"));
    WriteBytes(dir / "disk.png", MakePng(3, 2, 3));
    EXPECT_TRUE(service.LoadTextureFromFile(dir / "disk.png", "disk"));
    EXPECT_TRUE(service.HasTexture("disk"));
    EXPECT_FALSE(service.HasTexture("only"));
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(TextureServiceTest, MalformedImagesFailCleanlyWithTheirMessages) {
    const std::vector<std::uint8_t> png = MakePng(8, 8, 4);
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<std::uint8_t> garbage(300);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> headerOnly(png.begin(), png.begin() + 8);

    EXPECT_FALSE(service.LoadTextureFromMemory({}, "empty"));
    EXPECT_TRUE(LoggedError("[TextureService] Empty buffer for key: empty"));
    for (const auto& bytes : {truncated, garbage, headerOnly}) {
        LOG.ClearLogs();
        EXPECT_FALSE(service.LoadTextureFromMemory(bytes, "bad"));
        EXPECT_TRUE(LoggedError("[TextureService] Failed to decode from memory, key: bad"));
    }
    EXPECT_FALSE(service.HasTexture("bad"));
    EXPECT_EQ(service.GetRawByName("bad").data, nullptr);
}

TEST_F(TextureServiceTest, HandedOutCopySurvivesAReloadOfItsKey) {
    ASSERT_TRUE(service.LoadTextureFromMemory(MakePng(2, 2, 1), "k"));
    TextureRawData first = service.GetRawByName("k");
    ASSERT_TRUE(service.LoadTextureFromMemory(MakePng(4, 4, 3), "k"));
    ExpectFlipped(first, 2, 2, 1);  // ASan would catch a buffer shared with the cache
    service.FreeRawData(first.data);
    TextureRawData second = service.GetRawByName("k");
    EXPECT_EQ(second.width, 4);
    service.FreeRawData(second.data);
    service.FreeRawData(nullptr);

    const TextureRawData unknown = service.GetRawByName("unknown");
    EXPECT_EQ(unknown.data, nullptr);
    EXPECT_EQ(unknown.width + unknown.height + unknown.channels, 0);
    EXPECT_EQ(service.LoadTextureRaw("k").data, nullptr);
}

// Writes count small images into folder; returns their stems.
std::vector<std::string> FillFolder(const std::string& folder, int count) {
    std::vector<std::string> stems;
    const std::vector<std::uint8_t> png = MakePng(16, 16, 4);
    for (int i = 0; i < count; ++i) {
        stems.push_back("t" + std::to_string(i));
        WriteBytes(folder + "/" + stems.back() + ".png", png);
    }
    return stems;
}

TEST_F(TextureServiceTest, BackgroundLoadReportsReadyOnlyWhenTheLastOneEnds) {
    const std::vector<std::string> big = FillFolder(dir / "big", 150);
    const std::vector<std::string> small = FillFolder(dir / "small", 1);
    // UI thread reads while the loaders write.
    service.InitFromDirectoryAsync(dir / "big", {});
    service.InitFromDirectoryAsync(dir / "small", {});
    EXPECT_FALSE(service.IsReady());
    ASSERT_TRUE(WaitFor([&] {
        TextureRawData raw = service.GetRawByName("t0");
        service.FreeRawData(raw.data);
        return service.IsReady();
    }));
    for (const std::string& stem : big) EXPECT_TRUE(service.HasTexture(stem)) << stem;

    service.InitFromDirectoryAsync(dir / "small", {});  // a new load clears the flag again
    ASSERT_TRUE(WaitFor([&] { return service.IsReady(); }));
}

TEST(TextureServiceLifetime, DestroyingDuringABackgroundLoadJoinsTheLoader) {
    TempDir dir;
    FillFolder(dir / "many", 100);
    for (int round = 0; round < 3; ++round) {
        auto service = std::make_unique<TextureServiceImpl>();
        service->InitFromDirectoryAsync(dir / "many", {});
        service->InitFromDirectoryAsync(dir / "many", {});
        service.reset();  // a detached loader would now use freed memory
    }
}

TEST_F(TextureServiceTest, BackgroundLoadOfAMissingFolderStillEnds) {
    service.InitFromDirectoryAsync(dir / "nowhere", {});
    EXPECT_TRUE(WaitFor([&] { return service.IsReady(); }));
}

}  // namespace
