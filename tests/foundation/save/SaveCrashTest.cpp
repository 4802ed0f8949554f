#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "SaveTestSupport.h"
#include "engine/core/Debug.h"

using Heddlow::SaveGameHandler;
using namespace SaveTest;

namespace {
// The name's length varies with the score, so a torn write could not pass for a whole record.
std::string NameFor(int score) { return std::string(static_cast<size_t>(score % 97) * 13, 'n') + std::to_string(score); }
}  // namespace

// A child saves in a loop and is killed at random moments; every time, the file must still load
// to one complete record, the last one confirmed or the one being written.
TEST(SaveCrash, KilledWhileSavingLeavesAWholeRecord) {
    PersistTest::TempDataFolder folder("crash");
    SaveGameHandler::ClearCache();
    Engine::Debug::SetEcho(false);
    // progress[0]: saves the child has finished, shared across the fork.
    auto* progress = static_cast<std::atomic<int64_t>*>(
        mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    std::mt19937 random(20240611);
    int confirmedBefore = -1;
    for (int round = 0; round < 200; ++round) {
        progress[0] = 0;
        const int base = (round + 1) * 1000;
        const int savesBeforeKill = std::uniform_int_distribution<int>(0, 2)(random);
        const int spinAfter = std::uniform_int_distribution<int>(0, 20000)(random);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TestSave record;
            for (int i = 0;; ++i) {
                record.score = base + i;
                record.name = NameFor(record.score);
                SaveGameHandler::Save("Crash", record);
                progress[0].store(i + 1);
            }
        }
        // Aim by the child's progress, then let a random amount of its next save run.
        while (progress[0].load() < savesBeforeKill) std::this_thread::yield();
        for (int spin = 0; spin < spinAfter; ++spin) asm volatile("" ::: "memory");
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int64_t done = progress[0].load();

        SaveGameHandler::ClearCache();
        Engine::LogCapture capture;
        auto loaded = SaveGameHandler::Load<TestSave>("Crash", std::make_shared<TestSave>());
        if (done == 0 && confirmedBefore < 0 && !std::filesystem::exists(folder.Path() / "Crash.qzv")) {
            continue;  // killed before the very first save finished
        }
        ASSERT_TRUE(capture.Contains("#SaveSystem# loaded save Crash.qzv")) << "round " << round;
        const int score = loaded->score;
        EXPECT_EQ(loaded->name, NameFor(score)) << "round " << round;
        const int newest = base + static_cast<int>(done);  // the save in flight, if any
        const int oldest = done > 0 ? base + static_cast<int>(done) - 1 : confirmedBefore;
        EXPECT_TRUE(score == newest || score == oldest) << "round " << round << ": " << score;
        confirmedBefore = score;
    }
    Engine::Debug::SetEcho(true);
    munmap(progress, sizeof(std::atomic<int64_t>));
}

// Queued saves: the process, writer thread and all, is killed at random moments. The file must
// still hold one whole record, never older than the last save waited for and never newer than the
// last one queued.
TEST(SaveCrash, KilledWhileQueuedSavesAreWrittenLeavesAWholeRecord) {
    PersistTest::TempDataFolder folder("crash-queued");
    SaveGameHandler::ClearCache();
    Engine::Debug::SetEcho(false);
    // [0]: saves queued, [1]: saves known to be on disk (waited for), shared across the fork.
    auto* progress = static_cast<std::atomic<int64_t>*>(
        mmap(nullptr, 2 * sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    std::mt19937 random(20240612);
    int onDiskBefore = -1;
    for (int round = 0; round < 120; ++round) {
        progress[0] = 0;
        progress[1] = 0;
        const int base = (round + 1) * 1000;
        const int queuedBeforeKill = std::uniform_int_distribution<int>(0, 8)(random);
        const int spinAfter = std::uniform_int_distribution<int>(0, 200000)(random);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TestSave record;
            for (int i = 0;; ++i) {
                record.score = base + i;
                record.name = NameFor(record.score);
                SaveGameHandler::QueueSave("Crash", record);
                progress[0].store(i + 1);
                if (i % 3 == 2) {
                    SaveGameHandler::WaitForWrites();
                    progress[1].store(i + 1);
                }
            }
        }
        while (progress[0].load() < queuedBeforeKill) std::this_thread::yield();
        for (int spin = 0; spin < spinAfter; ++spin) asm volatile("" ::: "memory");
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int64_t queued = progress[0].load();
        const int64_t durable = progress[1].load();

        SaveGameHandler::ClearCache();
        Engine::LogCapture capture;
        if (!std::filesystem::exists(folder.Path() / "Crash.qzv")) {
            EXPECT_EQ(durable, 0) << "round " << round;
            EXPECT_LT(onDiskBefore, 0) << "round " << round;
            continue;  // killed before the very first write was done
        }
        auto loaded = SaveGameHandler::Load<TestSave>("Crash", std::make_shared<TestSave>());
        ASSERT_TRUE(capture.Contains("#SaveSystem# loaded save Crash.qzv")) << "round " << round;
        const int score = loaded->score;
        EXPECT_EQ(loaded->name, NameFor(score)) << "round " << round;
        const bool fromThisRound = score >= base + (durable > 0 ? durable - 1 : 0) && score <= base + queued;
        const bool fromBefore = durable == 0 && score == onDiskBefore;
        EXPECT_TRUE(fromThisRound || fromBefore) << "round " << round << ": " << score << " with " << queued
                                                 << " queued, " << durable << " on disk";
        onDiskBefore = score;
    }
    Engine::Debug::SetEcho(true);
    munmap(progress, 2 * sizeof(std::atomic<int64_t>));
}
