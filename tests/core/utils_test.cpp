// Tests of the small utilities: FNV-1a hashes, angle factors, truncated durations,
// the vector text, UI-vector arithmetic and the random flag.
#include "orvCore/utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "comma_locale.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(UtilsTest, HashStringIsFnv1a) {
    // Each pair is an input and its 64-bit hash. The last string is built with an explicit length
    // so that its zero byte is hashed too, instead of ending the text.
    const std::vector<std::pair<std::string, std::uint64_t>> cases = {
        {"", 0xcbf29ce484222325ull},  // the offset basis
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
        {std::string("\xff\x00", 2), 0x0a99a607b6f60beaull},  // bytes, not chars: no sign extension
    };
    for (const auto& [text, hash] : cases) EXPECT_EQ(Utils::hashString(text), hash) << text;
}

TEST(UtilsTest, AngleConversionsUseSinglePrecisionFactors) {
    // The comparison is exact, so a factor kept in double precision could round to a different
    // float and fail.
    EXPECT_EQ(Utils::degToRad(180.0f), 180.0f * 0.017453292f);
    EXPECT_EQ(Utils::radToDeg(1.0f), 57.295776f);
    EXPECT_EQ(Utils::degToRad(0.0f), 0.0f);
}

TEST(UtilsTest, DurationsTruncateTowardZero) {
    // A default time point is the clock's epoch, so the spans are exact and do not depend on when
    // the test runs.
    const Clock::time_point start{};
    // Each row is a span, its whole milliseconds and its whole seconds. 1900 microseconds give 1
    // and 0; the negative span gives -1, where rounding down would give -2.
    const std::vector<std::tuple<Clock::duration, double, double>> cases = {
        {std::chrono::microseconds(1900), 1.0, 0.0},
        {std::chrono::milliseconds(2999), 2999.0, 2.0},
        {-std::chrono::microseconds(1900), -1.0, 0.0},
        {std::chrono::seconds(3), 3000.0, 3.0},
    };
    for (const auto& [span, ms, seconds] : cases) {
        EXPECT_EQ(Utils::getDurationMs(start, start + span), ms);
        EXPECT_EQ(Utils::getDurationSeconds(start, start + span), seconds);
    }
    // A steady clock never runs backwards, so a later reading can equal this one but not precede
    // it.
    const auto before = Clock::now();
    EXPECT_GE(Utils::getCurrentTime(), before);
}

TEST(UtilsTest, Vec3ToStringIsFixedInCLocaleWhateverTheProcessLocale) {
    EXPECT_EQ(Utils::vec3ToString({1.0f, 2.5f, 0.0f}), "vec3(1.000000, 2.500000, 0.000000)");
    orv::test::ScopedCommaLocale comma;
    // The second conversion proves something only under a locale with a decimal comma, so the test
    // stops here if that locale did not take hold.
    ASSERT_TRUE(comma.Active()) << comma.Missing();
    EXPECT_EQ(Utils::vec3ToString({-0.5f, 1e6f, 3.0f}), "vec3(-0.500000, 1000000.000000, 3.000000)");
}

TEST(UtilsTest, UiVectorHelpers) {
    const ImVec2 a(1.0f, 2.0f), b(4.0f, -2.0f);
    const ImVec2 sum = AddVec2(a, b), difference = SubVec2(a, b);
    EXPECT_EQ(sum.x, 5.0f);
    EXPECT_EQ(sum.y, 0.0f);
    EXPECT_EQ(difference.x, -3.0f);
    EXPECT_EQ(difference.y, 4.0f);
    // The differences are -3 and 4, so the result is 9 + 16 = 25, with no square root taken.
    EXPECT_EQ(LengthSqr(a, b), 25.0f);  // squared distance of two points
    EXPECT_EQ(LengthSqr(a, a), 0.0f);
}

TEST(UtilsTest, RandomBoolGivesBothValuesFromSeveralThreads) {
    std::vector<std::thread> threads;
    // One slot per thread, sized before the threads start, so no two threads write the same
    // element and no lock is needed.
    std::vector<int> trues(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&trues, t] {
            for (int i = 0; i < 1000; ++i) trues[t] += Utils::randomBool();
        });
    }
    for (auto& thread : threads) thread.join();
    for (int count : trues) {
        // Fair draws average 500 with a standard deviation near 16, so these bounds lie more than
        // twelve deviations away and chance will not trip them.
        EXPECT_GT(count, 300);
        EXPECT_LT(count, 700);
    }
}

}  // namespace
