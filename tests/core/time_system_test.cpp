// Tests of the frame clock: zero right after Init, Update moving the current and
// previous times, and Init restarting the clock.
#include "orvCore/time_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(TimeSystemTest, InitStartsAtZeroAndUpdateAdvances) {
    TimeSystem::Init();
    EXPECT_EQ(TimeSystem::Time(), 0.0);
    EXPECT_EQ(TimeSystem::DeltaTime(), 0.0);

    Sleep(20);
    EXPECT_EQ(TimeSystem::Time(), 0.0);  // Time reads the last Update, not the clock
    TimeSystem::Update();
    const double first = TimeSystem::Time();
    EXPECT_GE(first, 0.019);
    EXPECT_LT(first, 5.0);
    EXPECT_DOUBLE_EQ(TimeSystem::DeltaTime(), first);

    Sleep(10);
    TimeSystem::Update();
    EXPECT_GE(TimeSystem::DeltaTime(), 0.009);
    EXPECT_NEAR(TimeSystem::Time(), first + TimeSystem::DeltaTime(), 1e-9);

    TimeSystem::Init();  // restarts: everything back to zero
    EXPECT_EQ(TimeSystem::Time(), 0.0);
    EXPECT_EQ(TimeSystem::DeltaTime(), 0.0);
}

}  // namespace
