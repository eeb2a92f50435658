// The deformation overlay as the model-tool library hands it over through its callback.
#include "orvEditor/deformation_overlay.h"

#include <gtest/gtest.h>

#include "orvModelCreator/model_creator.h"

namespace {

TEST(DeformationOverlayTest, EachOverlayReplacesTheLastAndBadCountsEmptyIt) {
    orvmc::ResetState();
    // The callback under test is registered by hand here, so the fire calls below run it through
    // the library's own route.
    RegisterSetDeformationOverlayCallback(OnDeformationOverlay);
    const DebugDeformationPoint points[3] = {{{1, 2, 3}, 0.5f}, {{4, 5, 6}, -1.0f}, {{7, 8, 9}, 2.0f}};
    const struct {
        const char* what;
        const DebugDeformationPoint* points;
        int count;
        // Expected size afterwards, which also bounds the comparison loop, so the null row never
        // has its pointer read.
        std::size_t kept;
    } cases[] = {
        {"three", points, 3, 3},      {"two replace three", points + 1, 2, 2},
        {"zero", points, 0, 0},       {"negative", points, -4, 0},
        {"no points", nullptr, 5, 0},
    };
    for (const auto& c : cases) {
        // Four leftover points match no expected size, so a callback that ignored a zero or
        // negative count would leave 4 and fail.
        g_DeformationPoints.assign(4, DebugDeformationPoint{});
        ASSERT_TRUE(orvmc::FireDeformationOverlay(c.points, c.count));
        // Stops on a wrong size, because the loop below indexes up to kept.
        ASSERT_EQ(g_DeformationPoints.size(), c.kept) << c.what;
        for (std::size_t i = 0; i < c.kept; ++i) {
            EXPECT_EQ(g_DeformationPoints[i].position, c.points[i].position) << c.what;
            EXPECT_EQ(g_DeformationPoints[i].value, c.points[i].value) << c.what;
        }
    }
    orvmc::ResetState();
}

}  // namespace
