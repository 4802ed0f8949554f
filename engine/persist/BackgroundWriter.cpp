#include "engine/persist/BackgroundWriter.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace Engine {
namespace {

struct Job {
    std::string key;
    std::function<void()> run;
};

class Writer {
public:
    static Writer& Instance() {
        static Writer writer;
        return writer;
    }

    // At exit: what is still queued is written before the program ends.
    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        if (_thread) _thread->join();
        // Too late for the log; stderr is all that is left.
        for (const std::exception_ptr& failure : _failures) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "zephyn: a save could not be written: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "zephyn: a save could not be written\n");
            }
        }
    }

    void Enqueue(std::string key, std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            if (!_pending.empty() && _pending.back().key == key) {
                _pending.back().run = std::move(job);
                _replaced.fetch_add(1, std::memory_order_relaxed);
            } else {
                _pending.push_back(Job{std::move(key), std::move(job)});
            }
            if (!_thread) _thread = std::make_unique<std::thread>([this] { Run(); });
        }
        _wake.notify_one();
    }

    void Wait() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _pending.empty() && !_busy; });
    }

    std::vector<std::exception_ptr> TakeFailures() {
        std::lock_guard lock(_mutex);
        std::vector<std::exception_ptr> failures;
        failures.swap(_failures);
        return failures;
    }

    std::size_t Replaced() const { return _replaced.load(std::memory_order_relaxed); }

private:
    Writer() { ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild); }

    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
            if (_pending.empty()) return;
            Job job = std::move(_pending.front());
            _pending.pop_front();
            _busy = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                job.run();
            } catch (...) {
                failure = std::current_exception();
            }
            job = Job{};
            lock.lock();
            if (failure) _failures.push_back(failure);
            _busy = false;
            if (_pending.empty()) _idle.notify_all();
        }
    }

    // A fork copies this object but not the writer thread. Holding the lock across the fork
    // keeps the copy consistent; the child then starts over with no thread and no jobs (the
    // parent's jobs are the parent's to write) and makes its own thread when it queues one.
    static void BeforeFork() { Instance()._mutex.lock(); }
    static void AfterForkInParent() { Instance()._mutex.unlock(); }
    static void AfterForkInChild() {
        Writer& writer = Instance();
        new (&writer._mutex) std::mutex;
        new (&writer._wake) std::condition_variable;
        new (&writer._idle) std::condition_variable;
        (void)writer._thread.release();  // the thread is not in the child; its handle cannot be joined
        writer._pending.clear();
        writer._failures.clear();
        writer._busy = false;
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _pending;
    std::vector<std::exception_ptr> _failures;
    std::unique_ptr<std::thread> _thread;
    std::atomic<std::size_t> _replaced{0};
    bool _busy = false;
    bool _stopping = false;
};

}  // namespace

void BackgroundWriter::Enqueue(std::string key, std::function<void()> job) {
    Writer::Instance().Enqueue(std::move(key), std::move(job));
}

void BackgroundWriter::Wait() { Writer::Instance().Wait(); }

std::vector<std::exception_ptr> BackgroundWriter::TakeFailures() { return Writer::Instance().TakeFailures(); }

std::size_t BackgroundWriter::ReplacedCount() { return Writer::Instance().Replaced(); }

}  // namespace Engine
