// One background worker draining a queue of paths in order, shared by the material and
// model services: items are handled with no lock held, and stopping drains the queue first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv::res {

class WorkerQueue {
public:
    // Called on the worker thread for each item; must not throw.
    using Handler = std::function<void(const std::string&)>;

    WorkerQueue() = default;
    // Same as StopAndJoin.
    ~WorkerQueue();
    WorkerQueue(const WorkerQueue&) = delete;
    WorkerQueue& operator=(const WorkerQueue&) = delete;

    // Starts the one worker running handler; false (and nothing started) when it was started before.
    bool Start(Handler handler);
    // Appends an item and wakes the worker.
    void Push(std::string item);
    // Appends the items in order and wakes the worker once.
    void PushAll(const std::vector<std::string>& batch);
    // Lets the worker finish every queued item, then ends and joins it; idempotent.
    // Without a started worker the queued items are dropped unhandled.
    void StopAndJoin();

private:
    void Run();

    std::mutex mutex;  // guards items and stop
    std::condition_variable condition;
    std::deque<std::string> items;
    bool stop = false;
    std::atomic<bool> started{false};
    Handler handler;
    std::thread worker;
};

}  // namespace orv::res
