#pragma once
// One thread that does the slow part of saving (compressing, writing, flushing to disk), so that no
// frame waits for the disk. Jobs run one at a time in the order they were queued. A job queued
// under the key of the job at the end of the queue, not yet started, replaces it: that file's
// older state is never written, and since nothing was queued after it, no write is overtaken.
// Leaving the program (a return from main, exit) runs every queued job first.
//
// Queue, wait and failures are main-thread calls; the jobs run on the writer thread and must
// touch nothing the main thread changes meanwhile.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class BackgroundWriter {
public:
    // The writer thread starts with the first job.
    static void Enqueue(std::string key, std::function<void()> job);
    // Blocks until every job queued so far has run.
    static void Wait();
    // What the jobs that failed since the last call threw, in the order they ran.
    static std::vector<std::exception_ptr> TakeFailures();
    // Jobs replaced before they started, since the program began (benchmarks read it).
    static std::size_t ReplacedCount();
};

}  // namespace Engine
