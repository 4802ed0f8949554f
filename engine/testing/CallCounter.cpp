/*
 * Replaces the global new and delete and five pthread lock functions with versions that count and
 * then do the real work. Counts belong to the thread and rise only while tActive is set there, so
 * work on other threads does not show up. A CallCounter holds no numbers itself: its accessors
 * read the calling thread's counts, so ask on the thread that made it.
 */
#include "engine/testing/CallCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace Engine::Testing {
namespace {

struct Counts {
    int64_t allocations = 0, frees = 0, locks = 0;
};
// Both thread locals start from constants, so touching them inside operator new runs no
// constructor.
thread_local Counts tCounts;
thread_local CallCounter* tActive = nullptr;

void CountAllocation() {
    if (tActive) ++tCounts.allocations;
}
void CountFree() {
    if (tActive) ++tCounts.frees;
}
void CountLock() {
    if (tActive) ++tCounts.locks;
}

void* Allocate(std::size_t size) {
    CountAllocation();
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    CountAllocation();
    const std::size_t a = static_cast<std::size_t>(alignment);
    // aligned_alloc expects a multiple of the alignment, so the size is rounded up: 20 bytes at
    // alignment 16 gives (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void Free(void* p) {
    // Deleting null is legal and releases nothing, so it is not counted. Past that, free accepts
    // blocks from both malloc and aligned_alloc, which lets every delete form share this function.
    if (!p) return;
    CountFree();
    std::free(p);
}

// The next definition of a lock call, found without a guarded static (whose guard may lock itself).
template <class F>
F Next(std::atomic<F>& slot, const char* name) {
    // Threads racing on an empty slot each do the lookup and store the same address. RTLD_NEXT
    // searches past this definition; finding the wrapper itself would recurse forever.
    F f = slot.load(std::memory_order_acquire);
    if (!f) {
        f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
        slot.store(f, std::memory_order_release);
    }
    return f;
}

}  // namespace

CallCounter::CallCounter() : _outer(tActive) {
    tCounts = {};
    tActive = this;
}
// Hands counting back to the enclosing counter, so counters must end in reverse order of creation
// and on the thread that made them.
CallCounter::~CallCounter() { tActive = _outer; }
int64_t CallCounter::allocations() const { return tCounts.allocations; }
int64_t CallCounter::frees() const { return tCounts.frees; }
int64_t CallCounter::locks() const { return tCounts.locks; }

}  // namespace Engine::Testing

using Engine::Testing::Allocate;
using Engine::Testing::AllocateAligned;
using Engine::Testing::Free;

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Failure has to come back as null here; an exception leaving a noexcept function would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }

// The program's lock calls come here first and go on to the C library's.
#define ZE_COUNTED_LOCK(name, params, args)                                           \
    extern "C" int name params {                                                      \
        static std::atomic<int(*) params> next{nullptr};                              \
        Engine::Testing::CountLock();                                                 \
        return Engine::Testing::Next(next, #name) args;                               \
    }
// Counting comes before the real call, so a trylock that finds the mutex busy still counts.
ZE_COUNTED_LOCK(pthread_mutex_lock, (pthread_mutex_t * m), (m))
ZE_COUNTED_LOCK(pthread_mutex_trylock, (pthread_mutex_t * m), (m))
ZE_COUNTED_LOCK(pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
ZE_COUNTED_LOCK(pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
ZE_COUNTED_LOCK(pthread_spin_lock, (pthread_spinlock_t * l), (l))
