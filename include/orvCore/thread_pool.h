// General worker pool offered to the host: a fixed set of threads taking
// parameterless tasks from one first-in, first-out queue.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ThreadPool {
public:
    // Starts count workers. If one cannot be started, the ones already running are
    // stopped and joined and the std::system_error is rethrown.
    explicit ThreadPool(std::size_t count);
    // Sets the stop flag, wakes every worker and joins them; queued tasks still run
    // first (tasks they enqueue included). A pool of 0 threads discards its queue.
    // Must not be called from one of the pool's own tasks.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Appends a non-empty task and wakes one worker; callable from any thread.
    void enqueue(std::function<void()> task);

    // The loop every worker runs; a task that throws is caught and logged.
    void workerThread();

private:
    void StopAndJoin();

    std::vector<std::thread> workers;
    std::deque<std::function<void()>> tasks;
    std::mutex mutex;
    std::condition_variable condition;
    bool stop = false;  // guarded by mutex, like tasks
};
