#pragma once
// Counts what a path promises never to do: heap allocations and frees, and lock calls (mutexes,
// read-write and spin locks). Counting covers the calling thread while
// a counter lives, and every call the program's own code makes, the standard library's inline
// parts (std::mutex, std::vector) included. The test binaries carry the counting allocator.
#include <cstdint>

namespace Engine::Testing {

class CallCounter {
public:
    CallCounter();
    ~CallCounter();
    CallCounter(const CallCounter&) = delete;
    CallCounter& operator=(const CallCounter&) = delete;

    int64_t allocations() const;
    int64_t frees() const;
    int64_t locks() const;

private:
    CallCounter* _outer;
};

}  // namespace Engine::Testing
