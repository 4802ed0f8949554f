/*
 * Runs coroutines in a small test world and checks in which frame, and where within it, each kind
 * of wait resumes. The host component's coroutines write a line with the current frame number when
 * they go on, and the tests compare those lines after stepping the world. Coroutines run up to
 * their first wait as soon as they are started, so some lines exist before any step. The later
 * tests cover nesting, exceptions and what stops a coroutine.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

struct Host : Behaviour {
    std::vector<std::string> log;
    Coroutine Frames() {
        log.push_back("f0:" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("f1:" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("f2:" + std::to_string(Time::frameCount()));
    }
    Coroutine Scaled(float s) {
        co_await WaitForSeconds(s);
        log.push_back("scaled:" + std::to_string(Time::frameCount()));
    }
    Coroutine Real(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real:" + std::to_string(Time::frameCount()));
    }
    // The condition is read again in later frames through this pointer, so the flag must outlive
    // the coroutine.
    Coroutine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until:" + std::to_string(Time::frameCount()));
    }
    Coroutine EndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back("eof:" + std::to_string(Time::frameCount()));
    }
    Coroutine Outer() {
        log.push_back("outer start");
        co_await StartCoroutine(Frames());
        log.push_back("outer end:" + std::to_string(Time::frameCount()));
    }
    // Has no end of its own, so it is over only when something stops it.
    Coroutine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    Coroutine Throws() {
        co_await NextFrame();
        throw InvalidOperationException("inside");
    }
    // Marks late update in the same log, which lets a test see whether a coroutine resumed before
    // it in that frame.
    void LateUpdate() override { log.push_back("late:" + std::to_string(Time::frameCount())); }
};

class CoroutineTest : public Testing::WorldTest {
protected:
    Host* host = nullptr;
    void SetUp() override { host = world.Create("host")->AddComponent<Host>(); }
    // Keeps the lines that begin with the prefix, since the late update lines are mixed in with
    // all others. Searching backwards from position 0 can match only at the start.
    std::vector<std::string> Only(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& l : host->log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(CoroutineTest, NextFrameRunsSynchronouslyToTheFirstWaitThenOncePerFrameAfterUpdate) {
    host->StartCoroutine(host->Frames());
    EXPECT_EQ(host->log, (std::vector<std::string>{"f0:0"}));
    world.Step();
    world.Step();
    world.Step();
    EXPECT_EQ(Only("f"), (std::vector<std::string>{"f0:0", "f1:1", "f2:2"}));
    // Resumed before LateUpdate of the same frame.
    EXPECT_EQ(host->log[1], "f1:1");
    EXPECT_EQ(host->log[2], "late:1");
}

TEST_F(CoroutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealtimeWaitsGoOn) {
    // At 0.125 seconds a frame, half a second takes four frames. The realtime wait therefore ends
    // in frame 4, while the scaled one gathers nothing for eight frames and ends in frame 12, four
    // after the scale returns to 1. The step is exact in binary, so rounding cannot shift these
    // frames.
    Time::SetTimeScale(0.0f);
    host->StartCoroutine(host->Scaled(0.5f));
    host->StartCoroutine(host->Real(0.5f));
    world.StepFrames(8, 0.125f);
    EXPECT_TRUE(Only("scaled").empty());
    EXPECT_EQ(Only("real"), (std::vector<std::string>{"real:4"}));
    Time::SetTimeScale(1.0f);
    world.StepFrames(4, 0.125f);
    EXPECT_EQ(Only("scaled"), (std::vector<std::string>{"scaled:12"}));
}

TEST_F(CoroutineTest, UntilEndOfFrameNestedAndException) {
    bool flag = false;
    host->StartCoroutine(host->Until(&flag));
    host->StartCoroutine(host->EndOfFrame());
    host->StartCoroutine(host->Outer());
    host->StartCoroutine(host->Throws());
    world.Step();
    EXPECT_EQ(Only("eof"), (std::vector<std::string>{"eof:1"}));
    // Set after frame 1 has run, so the condition is first seen true in frame 2.
    flag = true;
    world.StepFrames(3);
    EXPECT_EQ(Only("until"), (std::vector<std::string>{"until:2"}));
    // The inner coroutine ends in frame 2 and the outer one goes on in that same frame, without
    // losing one to the nesting.
    EXPECT_EQ(Only("outer"), (std::vector<std::string>{"outer start", "outer end:2"}));
    EXPECT_EQ(world.logs().Count("InvalidOperationException: inside"), 1);
}

TEST_F(CoroutineTest, StoppedWhenTheObjectIsDeactivatedOrDestroyedNotWhenDisabled) {
    host->StartCoroutine(host->Forever());
    world.Step();
    host->SetEnabled(false);
    world.Step();
    // One tick from the start, one from the first step and one from the step while disabled.
    EXPECT_EQ(Only("tick").size(), 3u);
    host->gameObject()->SetActive(false);
    world.StepFrames(3);
    EXPECT_EQ(Only("tick").size(), 3u);
    // An inactive behaviour cannot start one.
    EXPECT_FALSE(host->StartCoroutine(host->Forever()).valid());
    // Activating the object again does not bring the stopped coroutine back, so a new one is
    // started for the destruction check.
    host->gameObject()->SetActive(true);
    auto h = host->StartCoroutine(host->Forever());
    Object::Destroy(host->gameObject());
    // The handle is done as soon as Destroy returns, before the next frame.
    EXPECT_TRUE(h.IsDone());
    world.Step();
    EXPECT_EQ(CoroutineRunner::RunningCount(), 0);
}

}  // namespace
