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
#include "engine/testing/TestWorld.h"
#include "foundation/progress/GameProgressSave.h"
#include "foundation/progress/ProgressHandler.h"
#include "puzzle/path/PuzzleSolutionSave.h"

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

// Play killed at random moments, 300 times over one data folder: each run starts as the game
// starts, loading the progress file through the real progress store (a player's record of 72
// solutions), then goes on playing headless, frame by frame, a change every few frames, each
// through the store's queued save, at a player's pace (the next change comes once the last is
// written). After every kill the file must load whole, and hold every change older than the one
// in flight; the next run must find exactly what the file holds.
TEST(SaveCrash, KilledDuringPlayKeepsEveryChangeButTheOneInFlight) {
    // The world's own folder is the data folder of every run.
    Engine::Testing::TestWorld world;
    Engine::Debug::SetEcho(false);
    {
        Zephyn::GameProgressSave seed;
        for (int s = 0; s < 72; ++s) {
            auto solution = std::make_shared<Zephyn::PathRecords::PuzzleSolutionSave>("Planet" + std::to_string(s / 6) +
                                                                                       "-Puzzle " + std::to_string(s % 6 + 1));
            for (int m = 0; m < 20; ++m) {
                auto points = std::make_shared<Zephyn::PathRecords::PathPointList>();
                points->push_back(std::make_shared<Zephyn::PathRecords::PathPoint>(Engine::Vector2Int{m % 7, s % 7},
                                                                                    Engine::Vector2Int{m % 2, 1 - m % 2}));
                solution->AddPathSegment(points);
            }
            solution->isComplete = true;
            solution->puzzleScore = Zephyn::PuzzleCompletionStates::Gold;
            seed.puzzleSolutions.push_back(solution);
        }
        SaveGameHandler::Save(Zephyn::ProgressHandler::SaveFileName, seed);
        SaveGameHandler::ClearCache();
    }
    // [0]: changes the run found on disk, [1]: changes made so far (the last may be in flight).
    auto* shared = static_cast<std::atomic<int64_t>*>(
        mmap(nullptr, 2 * sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    auto change = [](int64_t k) { return "change " + std::to_string(k); };
    // The changes a record holds, if they run 0, 1, ... without a gap; -1 otherwise.
    auto changesIn = [&](const Zephyn::GameProgressSave& save) -> int64_t {
        for (size_t i = 0; i < save.unlockedCutScenes.size(); ++i)
            if (save.unlockedCutScenes[i] != change(int64_t(i))) return -1;
        return int64_t(save.unlockedCutScenes.size());
    };
    std::mt19937 random(20261227);
    int64_t onDisk = 0;
    for (int round = 0; round < 300; ++round) {
        shared[0] = -1;
        shared[1] = -1;
        const int changesBeforeKill = std::uniform_int_distribution<int>(0, 3)(random);
        const int spinAfter = std::uniform_int_distribution<int>(0, 300000)(random);
        SaveGameHandler::ClearCache();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Engine::GameObject* go = world.Create("Progress");
            go->SetActive(false);
            auto* store = go->AddComponent<Zephyn::ProgressHandler>();
            store->gameSaveType = Zephyn::ProgressHandler::GameSaveType::SaveFile;
            go->SetActive(true);
            int64_t k = changesIn(store->GameProgress());
            shared[0].store(k);
            shared[1].store(k);
            for (;; ++k) {
                world.StepFrames(3);
                store->RegisterCutsceneUnlocked(change(k));
                shared[1].store(k + 1);
                SaveGameHandler::WaitForWrites();
            }
        }
        // Aim by the run's progress (bounded, so a run that hangs fails instead of stalling the
        // suite), then let a random part of its next step run.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((shared[1].load() < 0 || shared[1].load() < shared[0].load() + changesBeforeKill) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        for (int spin = 0; spin < spinAfter; ++spin) asm volatile("" ::: "memory");
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int64_t found = shared[0].load(), made = shared[1].load();
        ASSERT_GE(made, 0) << "round " << round << ": the run never got past its load";
        EXPECT_EQ(found, onDisk) << "round " << round << ": the run found another record than the file held";

        SaveGameHandler::ClearCache();
        Engine::LogCapture capture;
        auto loaded = SaveGameHandler::Load<Zephyn::GameProgressSave>(Zephyn::ProgressHandler::SaveFileName, nullptr);
        ASSERT_TRUE(capture.Contains("#SaveSystem# loaded save ZephynProgress.qzv")) << "round " << round;
        ASSERT_EQ(loaded->puzzleSolutions.size(), 72u) << "round " << round;
        const int64_t held = changesIn(*loaded);
        ASSERT_GE(held, 0) << "round " << round << ": the changes on disk have a gap";
        EXPECT_TRUE(held == made || (made > found && held == made - 1))
            << "round " << round << ": " << held << " changes on disk, " << made << " made";
        onDisk = held;
    }
    // The runs played: about one and a half changes each reached the disk.
    EXPECT_GT(onDisk, 150);
    Engine::Debug::SetEcho(true);
    munmap(shared, 2 * sizeof(std::atomic<int64_t>));
}
