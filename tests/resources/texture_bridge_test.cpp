// Texture bridge and UI texture list: fetch and release through the provider, the
// flip before upload, names skipped or failed, and the missing provider or loader.
#include "orvResources/texture_bridge.h"

#include <map>

#include "orvResources/resources_globals.h"
#include "resource_fixtures.h"

namespace {

using namespace orv::test;

// Hands out 1-wide, 1-channel images whose rows count up from 1; records what it sees.
class FakeProvider : public ITextureProvider {
public:
    struct Image {
        int width, height, channels;
    };
    std::map<std::string, Image> images;
    // Holds each name asked for, in order and including unknown ones, so a test can tell a name
    // that was skipped from one that failed.
    std::vector<std::string> fetched;
    // Buffers handed out minus buffers returned; TearDown expects 0.
    int outstanding = 0;
    int released = 0;

    TextureRawData FetchRaw(const std::string& name) override {
        fetched.push_back(name);
        const auto it = images.find(name);
        // An unknown name gets an empty result without a buffer, so there is nothing to give back
        // and nothing is counted.
        if (it == images.end()) return {};
        const Image& image = it->second;
        // Sizes below 1 count as 1 here, so a buffer exists even for an unusable image: 4 x -2 x 4
        // gives 4 * 1 * 4 = 16 bytes. The result still reports the real sizes, so the bridge must
        // refuse the image and yet release its buffer.
        const int bytes = std::max(image.width, 1) * std::max(image.height, 1) * std::max(image.channels, 1);
        auto* data = new unsigned char[static_cast<std::size_t>(bytes)];
        for (int i = 0; i < bytes; ++i) data[i] = static_cast<unsigned char>(i + 1);
        ++outstanding;
        return {data, image.width, image.height, image.channels};
    }
    void ReleaseRaw(unsigned char* data) override {
        delete[] data;
        --outstanding;
        ++released;
    }
};

class FakeLoader : public ITextureLoader {
public:
    struct Upload {
        std::vector<unsigned char> pixels;
        int width, height, channels;
    };
    std::vector<Upload> uploads;
    // Starts at 0 on purpose: stored as a pointer, the first handle is null, and the bridge must
    // not mistake that for a failed upload.
    std::uint32_t nextHandle = 0;

    std::uint32_t UploadTexture(const unsigned char* pixels, int width, int height, int channels) override {
        // The pixels are copied because the bridge gives the fetched buffer back, while the tests
        // look at the upload later.
        uploads.push_back({{pixels, pixels + width * height * channels}, width, height, channels});
        return nextHandle++;
    }
};

class TextureBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        LOG.ClearLogs();
        // Both lists are global, and names found there are not loaded again, so entries from an
        // earlier test would suppress fetches in this one.
        SRV_TEXTURE::loadedTextures.clear();
        SRV_TEXTURE::availableTextures.clear();
        SetTextureProvider(&provider);
        SRV_TEXTURE::SetTextureLoader(&loader);
    }
    void TearDown() override {
        // Provider and loader are members of the fixture, so the global pointers to them must be
        // cleared before it is destroyed.
        SetTextureProvider(nullptr);
        SRV_TEXTURE::SetTextureLoader(nullptr);
        EXPECT_EQ(provider.outstanding, 0) << "every fetched buffer goes back";
    }
    // Runs LoadTextures over an archived list; returns what went to standard error.
    std::string LoadList(const std::string& list) {
        // The archive stays mounted only until this function returns, which is long enough for
        // LoadTextures to read the list.
        MountedArchive archive(dir, {ArchiveText("configs/ui_textures.lua", list)});
        testing::internal::CaptureStderr();
        SRV_TEXTURE::LoadTextures();
        return testing::internal::GetCapturedStderr();
    }

    TempDir dir;
    FakeProvider provider;
    FakeLoader loader;
};

TEST_F(TextureBridgeTest, LoadsEachNewNameOnceAndSkipsTheRest) {
    provider.images = {{"icon", {1, 2, 1}}, {"logo", {2, 1, 3}}};
    const std::string err = LoadList("return { 'icon', 'icon', '', 'missing', 'logo' }");
    // The repeated and the empty name are dropped before any fetch, while "missing" is asked for,
    // fails and is reported.
    EXPECT_EQ(provider.fetched, (std::vector<std::string>{"icon", "missing", "logo"}));
    EXPECT_EQ(err, "[LoadTextures] FAILED to load texture: missing\n");
    ASSERT_EQ(loader.uploads.size(), 2u);
    EXPECT_EQ(SRV_TEXTURE::availableTextures, (std::vector<std::string>{"icon", "logo"}));
    EXPECT_EQ(SRV_TEXTURE::loadedTextures.at("icon"), nullptr) << "handle 0 is still recorded";
    // Handles are stored as pointer values: "logo" was the second upload and got handle 1, so its
    // entry is the address 1.
    EXPECT_EQ(SRV_TEXTURE::loadedTextures.at("logo"), reinterpret_cast<void*>(std::uintptr_t{1}));
    EXPECT_EQ(provider.released, 2);

    // Both names are on record by now, so a second list must cause neither a fetch nor an upload.
    provider.fetched.clear();
    LoadList("return { 'icon', 'logo' }");
    EXPECT_TRUE(provider.fetched.empty());
    EXPECT_EQ(loader.uploads.size(), 2u);
}

TEST_F(TextureBridgeTest, RowsAreFlippedBeforeUpload) {
    provider.images = {{"tall", {1, 3, 1}}, {"wide", {2, 2, 2}}};
    LoadList("return { 'tall', 'wide' }");
    ASSERT_EQ(loader.uploads.size(), 2u);
    EXPECT_EQ(loader.uploads[0].pixels, (std::vector<unsigned char>{3, 2, 1}));
    // A row of "wide" has 2 x 2 = 4 bytes, so bytes 1 to 4 and 5 to 8 trade places as blocks and
    // keep their order within the row.
    EXPECT_EQ(loader.uploads[1].pixels, (std::vector<unsigned char>{5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(loader.uploads[1].channels, 2);
}

TEST_F(TextureBridgeTest, ImagesWithoutAUsableSizeAreFailedFetches) {
    // Each image has one unusable dimension but still comes with a buffer, so TearDown also checks
    // here that refused images are released.
    provider.images = {{"zero", {0, 4, 4}}, {"negative", {4, -2, 4}}, {"nochannels", {2, 2, 0}}};
    const std::string err = LoadList("return { 'zero', 'negative', 'nochannels' }");
    EXPECT_TRUE(loader.uploads.empty());
    EXPECT_NE(err.find("FAILED to load texture: zero"), std::string::npos);
    EXPECT_NE(err.find("FAILED to load texture: negative"), std::string::npos);
    EXPECT_TRUE(SRV_TEXTURE::availableTextures.empty());
    EXPECT_EQ(GetTextureByName("zero").data, nullptr);
}

TEST_F(TextureBridgeTest, MissingProviderOrLoaderLoadsNothing) {
    SetTextureProvider(nullptr);
    LoadList("return { 'icon' }");
    // The first attempt had a loader but no provider; this one has it the other way round.
    SRV_TEXTURE::SetTextureLoader(nullptr);
    SetTextureProvider(&provider);
    LoadList("return { 'icon' }");
    EXPECT_TRUE(provider.fetched.empty());
    int notLoaded = 0;
    for (const auto& entry : LOG.GetLogs())
        notLoaded += entry.level == LogLevel::STRING && entry.message == "Not Load";
    // The log was last cleared in SetUp, so the count covers both attempts, with one entry for
    // each.
    EXPECT_EQ(notLoaded, 2);

    SetTextureProvider(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetTextureByName("icon").data, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[TextureBridge] Texture provider is null!\n");
    unsigned char kept = 0;
    FreeTextureData(&kept);  // nothing to hand it to; must not touch it
}

}  // namespace
