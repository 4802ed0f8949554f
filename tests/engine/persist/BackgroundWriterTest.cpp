#include "engine/persist/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::BackgroundWriter;

namespace {

// What the jobs did, in the order the writer thread ran them.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    void Add(const std::string& entry) {
        std::lock_guard lock(mutex);
        entries.push_back(entry);
    }
};

// Holds the writer thread inside a job until Release, so that what is queued meanwhile waits.
struct Gate {
    std::promise<void> started, released;
    void Close(Journal& journal) {
        BackgroundWriter::Enqueue("gate", [this, &journal] {
            journal.Add("gate");
            started.set_value();
            released.get_future().wait();
        });
        started.get_future().wait();
    }
    void Release() { released.set_value(); }
};

TEST(BackgroundWriter, RunsInOrderAndReplacesOnlyTheWaitingLastJobOfItsKey) {
    BackgroundWriter::Wait();
    Journal journal;
    Gate gate;
    gate.Close(journal);
    const size_t replacedBefore = BackgroundWriter::ReplacedCount();
    auto job = [&journal](std::string entry) { return [&journal, entry] { journal.Add(entry); }; };
    BackgroundWriter::Enqueue("progress", job("progress 1"));
    BackgroundWriter::Enqueue("progress", job("progress 2"));  // replaces 1, which never ran
    BackgroundWriter::Enqueue("jam", job("jam 1"));
    BackgroundWriter::Enqueue("progress", job("progress 3"));  // jam 1 is between: 2 stays
    BackgroundWriter::Enqueue("progress", job("progress 4"));  // replaces 3
    BackgroundWriter::Enqueue("gate", job("gate again"));      // the running job is never replaced
    gate.Release();
    BackgroundWriter::Wait();
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"gate", "progress 2", "jam 1", "progress 4", "gate again"}));
    EXPECT_EQ(BackgroundWriter::ReplacedCount() - replacedBefore, 2u);
}

TEST(BackgroundWriter, AFailingJobIsReportedOnceAndTheNextOnesStillRun) {
    BackgroundWriter::Wait();
    BackgroundWriter::TakeFailures();
    Journal journal;
    BackgroundWriter::Enqueue("a", [] { throw std::runtime_error("disk full"); });
    BackgroundWriter::Enqueue("b", [&journal] { journal.Add("b"); });
    BackgroundWriter::Wait();
    EXPECT_EQ(journal.entries, std::vector<std::string>{"b"});
    std::vector<std::exception_ptr> failures = BackgroundWriter::TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THROW(std::rethrow_exception(failures[0]), std::runtime_error);
    EXPECT_TRUE(BackgroundWriter::TakeFailures().empty());
    BackgroundWriter::Wait();  // nothing queued: returns at once
}

}  // namespace
