// The network stand-in: its default answers, the answers a test sets, and that
// nothing is written by a "download".
#include "orvNetwork/network.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_folder.h"

namespace {

// Answers and recorded questions are shared between tests, so they are reset on both sides of each
// one.
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override { orvnet::ResetState(); }
    void TearDown() override { orvnet::ResetState(); }
};

TEST_F(NetworkTest, ByDefaultNoUpdateIsFoundAndNoDownloadSucceeds) {
    // The download target is a relative path, so the working directory is moved to where the
    // exists check looks. The folder is declared first because locals are destroyed in reverse
    // order, which ends the directory change before the folder goes.
    orv::test::ScratchFolder folder;
    orv::test::ScopedWorkingDirectory cwd(folder.path());
    EXPECT_FALSE(is_update_available(""));
    EXPECT_EQ(get_remote_version(), "");
    EXPECT_FALSE(download_update("https://example.invalid/update.zip", "update.zip"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "update.zip"));
}

TEST_F(NetworkTest, AnswersAreWhatWasSetAndQuestionsAreRecorded) {
    orv::test::ScratchFolder folder;
    orv::test::ScopedWorkingDirectory cwd(folder.path());
    // The values go by position: update found, version, description, download result.
    orvnet::SetAnswers({true, "2.0", "Faster loading", true});
    EXPECT_TRUE(is_update_available("1.0"));
    EXPECT_EQ(get_remote_version(), "2.0");
    EXPECT_EQ(get_update_description(), "Faster loading");
    EXPECT_TRUE(download_update("https://example.invalid/u.zip", "update.zip"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "update.zip"));  // a success writes nothing either
    EXPECT_EQ(orvnet::CheckedVersions(), (std::vector<std::string>{"1.0"}));
    // Stops the test before the indexing below if nothing was recorded.
    ASSERT_EQ(orvnet::Downloads().size(), 1u);
    EXPECT_EQ(orvnet::Downloads()[0].url, "https://example.invalid/u.zip");
    EXPECT_EQ(orvnet::Downloads()[0].target, "update.zip");
}

}  // namespace
