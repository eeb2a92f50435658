// Thread pool: queue order, draining at shutdown, thrown tasks and a pool whose
// construction fails part-way.
#include "orvCore/thread_pool.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "orvCore/logger.h"

// Lets a test make the n-th next thread start fail, as when the system runs out
// of threads. Interposes the C library's pthread_create for this test program.
namespace {
std::atomic<int> g_startsBeforeFailure{-1};  // -1: never fail
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (g_startsBeforeFailure.load() >= 0 && g_startsBeforeFailure.fetch_sub(1) == 0) {
        g_startsBeforeFailure = -1;
        return EAGAIN;
    }
    return real(thread, attr, start, arg);
}

namespace {

TEST(ThreadPool, OneWorkerRunsQueuedTasksInOrderBeforeDestructionReturns) {
    std::vector<int> order;  // one worker: only it touches the vector until the join
    {
        ThreadPool pool(1);
        for (int i = 0; i < 10; ++i) pool.enqueue([&order, i] { order.push_back(i); });
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ThreadPool, ShutdownDrainsTasksQueuedByRunningTasks) {
    std::atomic<int> runs{0};
    {
        ThreadPool pool(4);
        for (int i = 0; i < 50; ++i) {
            pool.enqueue([&pool, &runs] {
                ++runs;
                pool.enqueue([&runs] { ++runs; });
            });
        }
    }
    EXPECT_EQ(runs.load(), 100);
}

TEST(ThreadPool, TasksRunConcurrentlyOnSeveralWorkers) {
    // Each task waits until all four are running at once; one worker would hang here.
    std::mutex mutex;
    std::condition_variable allStarted;
    int started = 0;
    {
        ThreadPool pool(4);
        for (int i = 0; i < 4; ++i) {
            pool.enqueue([&] {
                std::unique_lock<std::mutex> lock(mutex);
                ++started;
                allStarted.notify_all();
                allStarted.wait(lock, [&] { return started == 4; });
            });
        }
    }
    EXPECT_EQ(started, 4);
}

TEST(ThreadPool, ZeroThreadPoolAcceptsTasksAndDiscardsThem) {
    bool ran = false;
    {
        ThreadPool pool(0);
        pool.enqueue([&ran] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(ThreadPool, ThrowingTaskIsLoggedAndLaterTasksStillRun) {
    LOG.ClearLogs();
    std::atomic<int> runs{0};
    {
        ThreadPool pool(1);
        pool.enqueue([] { throw std::runtime_error("boom"); });
        pool.enqueue([] { throw 42; });
        pool.enqueue([&runs] { ++runs; });
    }
    EXPECT_EQ(runs.load(), 1);
    int errors = 0;
    for (const auto& entry : LOG.GetLogs()) {
        if (entry.level != LogLevel::ERROR) continue;
        ++errors;
        EXPECT_NE(entry.message.find("[ThreadPool]"), std::string::npos) << entry.message;
    }
    EXPECT_EQ(errors, 2);
}

TEST(ThreadPool, FailedStartJoinsTheWorkersAlreadyRunningAndRethrows) {
    // Without the join, the started std::threads would be destroyed joinable and
    // the process would terminate here.
    g_startsBeforeFailure = 2;
    try {
        ThreadPool pool(4);
        FAIL() << "construction should have failed";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::resource_unavailable_try_again);
    }
    g_startsBeforeFailure = -1;

    ThreadPool pool(2);  // the next pool starts normally
    std::atomic<bool> ran{false};
    pool.enqueue([&ran] { ran = true; });
    while (!ran) std::this_thread::yield();
}

}  // namespace
