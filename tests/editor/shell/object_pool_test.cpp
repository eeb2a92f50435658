// The object pool: growth by one, then 32, then doubling; last-in-first-out reuse; every
// growth, hand-out and return logged; the console taken at load; two threads at once.
#include "orvEditor/object_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "orvEditor/console.h"

namespace pooltest {

// The counters are static and take no room in the object, so one slot is the 8 bytes of payload
// that the expected log lines multiply by.
struct Probe {
    static inline int constructed = 0;
    static inline int destroyed = 0;
    Probe() { ++constructed; }
    ~Probe() { ++destroyed; }
    std::uint64_t payload = 7;
};

// A type of its own gets a pool of its own, so the exact counts in the thread test are not
// disturbed by Probe.
struct Shared {
    std::uint64_t a = 0, b = 0;
};

}  // namespace pooltest

namespace {

using pooltest::Probe;

std::vector<std::string> LoggedMessages() {
    std::vector<std::string> messages;
    for (const auto& entry : LOG.GetLogs()) messages.push_back(entry.message);
    return messages;
}

// Decimal, since the pool's log messages are compared with this text.
std::string Address(const void* slot) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(slot));
}

// Relies on log entries written before the test starts, so it must run before anything clears the
// log, as the next test does.
TEST(ObjectPoolTest, ConsoleSlotIsTakenWhenTheLibraryLoads) {
    ASSERT_NE(g_console, nullptr);
    EXPECT_EQ(ObjectPool<Console>::Capacity(), 1u);
    EXPECT_EQ(ObjectPool<Console>::FreeCount(), 0u);
    const auto logs = LOG.GetLogs();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and text after the byte count is free to vary.
    const bool expanded = std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
        return entry.level == LogLevel::INFO &&
               entry.message.rfind("ObjectPool<Console>: expanded by 1 objects (1 bytes).", 0) == 0;
    });
    EXPECT_TRUE(expanded) << "the pool names its type readably";
}

// One ordered scenario over a fresh pool of 8-byte objects.
TEST(ObjectPoolTest, GrowsReusesAndLogsInOrder) {
    // The comparison below is of the whole log, so earlier entries have to go first.
    LOG.ClearLogs();
    Probe* first = ObjectPool<Probe>::Acquire();  // builds the pool: one slot
    EXPECT_EQ(first->payload, 7u) << "constructed in its slot";
    Probe* second = ObjectPool<Probe>::Acquire();  // empty: grows by 32
    EXPECT_EQ(ObjectPool<Probe>::Capacity(), 33u);
    const std::vector<std::string> expected = {
        "ObjectPool<pooltest::Probe>: expanded by 1 objects (8 bytes).",
        "Object created @ " + Address(first),
        "ObjectPool<pooltest::Probe>: expanded by 32 objects (256 bytes).",
        "Object created @ " + Address(second),
    };
    std::vector<std::string> logged = LoggedMessages();
    // Cuts off the variable tail; a message without it is kept whole, because find then returns
    // npos.
    for (std::string& m : logged) m = m.substr(0, m.find(" | Value"));
    EXPECT_EQ(logged, expected);

    std::vector<Probe*> rest;
    // Of the 33 slots two are out, so 31 more empty the pool exactly and the next request must
    // grow it.
    for (int i = 0; i < 31; ++i) rest.push_back(ObjectPool<Probe>::Acquire());
    EXPECT_EQ(ObjectPool<Probe>::FreeCount(), 0u);
    LOG.ClearLogs();
    Probe* grown = ObjectPool<Probe>::Acquire();  // capacity 33: doubles
    EXPECT_EQ(ObjectPool<Probe>::Capacity(), 66u);
    ASSERT_FALSE(LOG.GetLogs().empty());
    EXPECT_EQ(LOG.GetLogs().front().message.rfind(
                  "ObjectPool<pooltest::Probe>: expanded by 33 objects (264 bytes).", 0),
              0u);

    // The counter runs for the whole process, so only the difference is checked.
    const int destroyedBefore = Probe::destroyed;
    LOG.ClearLogs();
    ObjectPool<Probe>::Release(second);
    EXPECT_EQ(Probe::destroyed, destroyedBefore + 1) << "a return runs the destructor";
    ASSERT_EQ(LOG.GetLogs().size(), 1u);
    EXPECT_EQ(LOG.GetLogs()[0].level, LogLevel::DEBUG);
    EXPECT_EQ(LOG.GetLogs()[0].message.rfind("Object destroyed @ " + Address(second), 0), 0u);
    // The 32 unused slots from the last growth are free too, so getting this address back shows
    // that the order is a stack.
    EXPECT_EQ(ObjectPool<Probe>::Acquire(), second) << "last in, first out";

    LOG.ClearLogs();
    ObjectPool<Probe>::Release(nullptr);
    EXPECT_TRUE(LOG.GetLogs().empty());
    // 2 + 31 + 1 + 1 reacquired = 35, and the null return above is not counted as a release.
    EXPECT_EQ(ObjectPool<Probe>::AcquiredCount(), 35u);
    EXPECT_EQ(ObjectPool<Probe>::ReleasedCount(), 1u);
    // Hands back the 34 objects still out: 31 here and three below.
    for (Probe* p : rest) ObjectPool<Probe>::Release(p);
    ObjectPool<Probe>::Release(first);
    ObjectPool<Probe>::Release(second);
    ObjectPool<Probe>::Release(grown);
}

// Two threads taking and returning slots at once never share a slot (run under TSan too).
TEST(ObjectPoolTest, TwoThreadsNeverShareASlot) {
    constexpr int kRounds = 200;
    std::vector<std::uintptr_t> seen[2];
    // Each thread appends only to its own vector, seen[t], so the test adds no shared writes of
    // its own.
    auto work = [&](int t) {
        for (int r = 0; r < kRounds; ++r) {
            pooltest::Shared* a = ObjectPool<pooltest::Shared>::Acquire();
            pooltest::Shared* b = ObjectPool<pooltest::Shared>::Acquire();
            a->a = b->b = static_cast<std::uint64_t>(t);  // a data race if two threads held one slot
            seen[t].push_back(reinterpret_cast<std::uintptr_t>(a));
            ObjectPool<pooltest::Shared>::Release(a);
            ObjectPool<pooltest::Shared>::Release(b);
        }
    };
    std::thread other(work, 1);
    work(0);
    // The totals are read only after the join, when both threads have finished.
    other.join();
    // Two threads times two slots per round: 4 * 200 = 800.
    EXPECT_EQ(ObjectPool<pooltest::Shared>::AcquiredCount(), 4u * kRounds);
    EXPECT_EQ(ObjectPool<pooltest::Shared>::ReleasedCount(), 4u * kRounds);
    EXPECT_EQ(ObjectPool<pooltest::Shared>::FreeCount(), ObjectPool<pooltest::Shared>::Capacity());
    // At most four slots are out at once, so growth by 1 and then 32 is enough; going beyond 33
    // would mean returned slots were not handed out again.
    EXPECT_LE(ObjectPool<pooltest::Shared>::Capacity(), 33u) << "returned slots are reused";
}

}  // namespace
