// The core's worker pool: one locked queue, workers that drain it before they end.
#include "orvCore/thread_pool.h"

#include <exception>
#include <string>

#include "orvCore/logger.h"

namespace {

constexpr const char* kSourceFile = "orvThreadPool";

// An exception must never leave a worker thread: that would end the process. No protected
// Lua call waits above a worker (a task that runs Lua protects its own calls), so whatever
// reaches this guard is the task's failure and is only logged.
void RunGuarded(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        LOG.Error(std::string("[ThreadPool] Task threw: ") + e.what(), 0, kSourceFile, __LINE__);
    } catch (...) {
        LOG.Error("[ThreadPool] Task threw a non-standard exception", 0, kSourceFile, __LINE__);
    }
}

}  // namespace

ThreadPool::ThreadPool(std::size_t count) {
    workers.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i) workers.emplace_back(&ThreadPool::workerThread, this);
    } catch (...) {
        // The destructor will not run for a half-built pool; joinable threads
        // left behind would call std::terminate.
        StopAndJoin();
        throw;
    }
}

ThreadPool::~ThreadPool() {
    StopAndJoin();
}

void ThreadPool::StopAndJoin() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    condition.notify_all();
    for (std::thread& worker : workers) worker.join();
    workers.clear();
}

void ThreadPool::enqueue(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        tasks.push_back(std::move(task));
    }
    condition.notify_one();
}

void ThreadPool::workerThread() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        condition.wait(lock, [this] { return stop || !tasks.empty(); });
        if (tasks.empty()) return;  // stopped and drained
        std::function<void()> task = std::move(tasks.front());
        tasks.pop_front();
        lock.unlock();
        RunGuarded(task);
        task = nullptr;  // destroy the task's captures outside the lock, as before
        lock.lock();
    }
}
