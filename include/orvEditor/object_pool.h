// A pool of slots for objects of one type: chunks it allocates itself, returned slots kept
// on a free list (last in, first out), every growth, hand-out and return logged. One pool
// per type, all state static; every operation takes the pool's one lock.
#pragma once

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "orvCore/logger.h"

template <class T>
class ObjectPool {
public:
    // A slot holding a newly constructed T; grows by max(32, capacity) when no slot is free.
    static T* Acquire() {
        State& state = GetState();
        std::lock_guard lock(state.mutex);
        if (state.freeSlots.empty()) Expand(state, std::max<std::uint64_t>(32, state.capacity));
        void* slot = state.freeSlots.back();
        state.freeSlots.pop_back();
        T* object = new (slot) T();
        ++state.acquired;
        LOG.Debug("Object created @ " + std::to_string(reinterpret_cast<std::uintptr_t>(slot)), 0);
        return object;
    }

    // Destroys object and puts its slot back for reuse; nothing for null. The slot must come
    // from this pool.
    static void Release(T* object) {
        if (!object) return;
        State& state = GetState();
        std::lock_guard lock(state.mutex);
        object->~T();
        state.freeSlots.push_back(object);
        ++state.released;
        LOG.Debug("Object destroyed @ " + std::to_string(reinterpret_cast<std::uintptr_t>(object)), 0);
    }

    // Total slots in all chunks.
    static std::uint64_t Capacity() {
        return Locked([](const State& s) { return s.capacity; });
    }
    // Slots ready to hand out.
    static std::uint64_t FreeCount() {
        return Locked([](const State& s) { return s.freeSlots.size(); });
    }
    // Hand-outs and returns so far.
    static std::uint64_t AcquiredCount() {
        return Locked([](const State& s) { return s.acquired; });
    }
    static std::uint64_t ReleasedCount() {
        return Locked([](const State& s) { return s.released; });
    }

private:
    struct Chunk {
        void* first;
        std::uint64_t count;
    };

    struct State {
        State() {
            std::lock_guard lock(mutex);
            Expand(*this, 1);
        }
        ~State() {
            for (const Chunk& chunk : chunks) ::operator delete(chunk.first, std::align_val_t(alignof(T)));
            LOG.Info("ObjectPool<" + TypeName() + ">: dynamic chunks freed.", 0);
        }
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        std::vector<Chunk> chunks;
        std::deque<void*> freeSlots;
        std::mutex mutex;
        std::uint64_t capacity = 0;
        std::uint64_t acquired = 0;
        std::uint64_t released = 0;
    };

    // Built on first use, so the pool exists before any static that acquires from it.
    static State& GetState() {
        static State state;
        return state;
    }

    template <class F>
    static auto Locked(F read) {
        State& state = GetState();
        std::lock_guard lock(state.mutex);
        return read(state);
    }

    // The caller holds the lock. Slots are raw storage until Acquire constructs in them.
    static void Expand(State& state, std::uint64_t count) {
        if (count == 0) count = 1;
        const std::uint64_t bytes = count * sizeof(T);
        state.chunks.reserve(state.chunks.size() + 1);  // recording the chunk cannot fail after allocating
        auto* first = static_cast<unsigned char*>(::operator new(bytes, std::align_val_t(alignof(T))));
        state.chunks.push_back({first, count});
        state.capacity += count;
        for (std::uint64_t i = 0; i < count; ++i) state.freeSlots.push_back(first + i * sizeof(T));
        LOG.Info("ObjectPool<" + TypeName() + ">: expanded by " + std::to_string(count) + " objects (" +
                     std::to_string(bytes) + " bytes).",
                 0);
    }

    // The readable type name ("Console"), or the mangled one when it cannot be demangled.
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> readable(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
        return status == 0 && readable ? std::string(readable.get()) : std::string(typeid(T).name());
    }
};
