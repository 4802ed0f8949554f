#pragma once
// A bounded single-producer/single-consumer ring. The producer may stage several items and publish
// them with one release store, so the consumer sees a whole batch or none of it: this is what lets
// all audio commands of one frame take effect at the same block boundary.
#include <atomic>
#include <cstddef>
#include <vector>

namespace Engine {

template <class T>
class SpscQueue {
public:
    // capacity is rounded up to a power of two; storage is allocated here, never afterwards.
    explicit SpscQueue(size_t capacity) {
        size_t size = 2;
        while (size < capacity) size <<= 1;
        _items.resize(size);
        _mask = size - 1;
    }
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    size_t Capacity() const { return _items.size(); }

    // Producer: room left for staging, counting what is staged but not yet published.
    size_t FreeSlots() const {
        return _items.size() - (_stagedTail - _head.load(std::memory_order_acquire));
    }
    // Producer: stages one item; false when full. Invisible to the consumer until Publish.
    bool Stage(const T& item) {
        if (FreeSlots() == 0) return false;
        _items[_stagedTail & _mask] = item;
        ++_stagedTail;
        return true;
    }
    // Producer: makes every staged item visible at once.
    void Publish() { _tail.store(_stagedTail, std::memory_order_release); }
    bool Push(const T& item) {
        if (!Stage(item)) return false;
        Publish();
        return true;
    }

    // Consumer: takes the oldest published item; false when none.
    bool TryPop(T& item) {
        const size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) return false;
        item = _items[head & _mask];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }
    // Consumer: whether a published item is waiting.
    bool HasItems() const {
        return _head.load(std::memory_order_relaxed) != _tail.load(std::memory_order_acquire);
    }

private:
    std::vector<T> _items;
    size_t _mask = 0;
    size_t _stagedTail = 0;  // producer only
    alignas(64) std::atomic<size_t> _tail{0};
    alignas(64) std::atomic<size_t> _head{0};
};

}  // namespace Engine
