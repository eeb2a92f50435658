// The shared worker loop: wait for items or stop, then hand each item out unlocked.
#include "worker_queue.h"

#include <utility>

namespace orv::res {

WorkerQueue::~WorkerQueue() {
    StopAndJoin();
}

bool WorkerQueue::Start(Handler itemHandler) {
    if (started.exchange(true)) return false;
    handler = std::move(itemHandler);
    worker = std::thread([this] { Run(); });
    return true;
}

void WorkerQueue::Push(std::string item) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(std::move(item));
    }
    condition.notify_one();
}

void WorkerQueue::PushAll(const std::vector<std::string>& batch) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        items.insert(items.end(), batch.begin(), batch.end());
    }
    condition.notify_one();
}

void WorkerQueue::StopAndJoin() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    condition.notify_all();
    if (worker.joinable()) worker.join();
}

void WorkerQueue::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        condition.wait(lock, [this] { return stop || !items.empty(); });
        // Stop is not looked at while items remain, so a stopping worker drains the queue.
        while (!items.empty()) {
            const std::string item = std::move(items.front());
            items.pop_front();
            lock.unlock();
            handler(item);
            lock.lock();
        }
        if (stop) return;
    }
}

}  // namespace orv::res
