// The audio thread's promise, checked rather than claimed: rendering allocates, frees and locks
// nothing, whatever the frames before asked for.
#include <gtest/gtest.h>

#include <mutex>

#include <nlohmann/json.hpp>

#include "AudioTestUtil.h"
#include "engine/core/Debug.h"
#include "engine/testing/CallCounter.h"

using namespace Engine;
using namespace AudioTest;
using Engine::Testing::CallCounter;

namespace {

// The control for the zeros asserted in the next test: one allocation, one free and one lock are
// made on purpose and must each be counted once. Without it, a counter that saw nothing would let
// the render test pass.
TEST(MixerRenderPath, TheCounterSeesAllocationsAndLocks) {
    std::mutex mutex;
    int64_t allocations = 0, frees = 0, locks = 0;
    {
        CallCounter counter;
        // Calls the allocation functions directly because a compiler may leave out a new
        // expression together with its delete, and the expected counts of one would then fail.
        void* p = ::operator new(16);
        ::operator delete(p);
        { std::lock_guard lock(mutex); }
        // The counts are copied out while the counter is in scope, so the assertions run after it
        // is gone.
        allocations = counter.allocations();
        frees = counter.frees();
        locks = counter.locks();
    }
    EXPECT_EQ(allocations, 1);
    EXPECT_EQ(frees, 1);
    EXPECT_EQ(locks, 1);
}

TEST(MixerRenderPath, AllocatesFreesAndLocksNothing) {
    MixerCore mixer(MixerDescription::FromJson(nlohmann::json::parse(R"({
      "root": {"name": "Master", "children": [
        {"name": "Music", "effects": [{"name": "LPF", "cutoff": 1200}], "children": [{"name": "Drums"}]}, {"name": "Sfx"}]},
      "parameters": [{"name": "Cutoff", "group": "Music", "effect": "LPF", "target": "cutoff"},
                     {"name": "SfxVolume", "group": "Sfx"}],
      "snapshots": [{"name": "A"}, {"name": "B", "values": {"Music/volume": -10, "Sfx/volume": -3}}]})")));
    LogCapture logs;
    Debug::SetEcho(false);
    // This vector holds a reference to each clip for the whole run, so switching a voice to
    // another clip does not drop the last one.
    const std::vector<std::shared_ptr<AudioClipData>> clips = {
        Constant(0.1f, 3000), Click(), ClipLoader::Sine("tone", 330.0f, 0.2, 44100),
        ClipLoader::FromSamples("stereo", std::vector<float>(2 * 5000, 0.05f), 2, kRate)};
    const int groups[] = {-1, mixer.FindGroup("Music"), mixer.FindGroup("Drums"), mixer.FindGroup("Sfx")};
    std::vector<VoiceId> voices;
    for (int v = 0; v < 48; ++v) voices.push_back(mixer.CreateVoice());

    std::vector<float> out(2 * 2048);
    int64_t allocations = 0, frees = 0, locks = 0;
    uint32_t seed = 1;
    // A small congruential generator with a fixed seed, so a failing run can be repeated. The
    // multiplication wraps modulo 2^32, and the shift drops the low bits, which repeat soonest.
    // From seed 1 the first step gives 1015568748, shifted 3967065, and modulo 48 voices that
    // picks index 9. The range must not be zero.
    auto next = [&](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    // Frames of everything the game can ask for: starts now, later and too late, stops that fade,
    // clip changes, seeks, pauses, end times, pitch and place, parameters, snapshots, the listener.
    for (int frame = 0; frame < 200; ++frame) {
        for (int n = 0; n < 12; ++n) {
            const VoiceId v = voices[next(uint32_t(voices.size()))];
            VoiceParams p = mixer.params(v);
            switch (next(9)) {
                case 0: mixer.SetClip(v, clips[next(uint32_t(clips.size()))]); break;
                case 1: mixer.Play(v); break;
                // The offset runs from -500 to 1499 samples around the current time, so about a
                // quarter of these starts are already late when asked for. The lateStartCount
                // check at the end depends on them.
                case 2: mixer.PlayScheduled(v, mixer.dspTime() + (double(next(2000)) - 500.0) / kRate); break;
                case 3: mixer.Stop(v); break;
                case 4: mixer.SetTime(v, double(next(100)) / 1000.0); break;
                case 5: next(2) ? mixer.Pause(v) : mixer.UnPause(v); break;
                case 6: mixer.SetScheduledEndTime(v, mixer.dspTime() + double(next(3000)) / kRate); break;
                // Draws 7 and 8 both land here. The voice's current parameters were read above, so
                // fields not set here keep their values.
                default:
                    p.pitch = 0.5f + float(next(150)) / 100.0f;
                    p.volume = float(next(100)) / 100.0f;
                    p.loop = next(2);
                    p.group = groups[next(4)];
                    p.spatialBlend = float(next(2));
                    p.position = {float(next(10)) - 5.0f, 0.0f, 2.0f};
                    mixer.SetParams(v, p);
                    break;
            }
        }
        // The periods 7, 11 and 13 share no factor, so the three calls meet in changing
        // combinations; all three coincide only at frame 0.
        if (frame % 7 == 0) mixer.SetFloat("Cutoff", 100.0f + float(next(20000)));
        if (frame % 11 == 0) mixer.TransitionTo(mixer.FindSnapshot(next(2) ? "A" : "B"), double(next(3)) / 10.0);
        if (frame % 13 == 0) mixer.ClearFloat("Cutoff");
        mixer.SetListener({float(next(3)), 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        // A burst the queue cannot take now and then, so that coalesced batches reach the renderer too.
        if (frame % 50 == 49)
            for (int n = 0; n < 9000; ++n) mixer.SetFloat("SfxVolume", -float(n % 20));
        // Everything up to here runs outside the counter, since the game side is free to allocate.
        // Only thread_Render is measured.
        mixer.Commit();

        // Between 64 and 1963 frames, which at two channels is at most 3926 floats and fits the
        // 4096 in the buffer.
        const int frames = 64 + int(next(1900));
        {
            CallCounter counter;
            mixer.thread_Render(out.data(), frames);
            allocations += counter.allocations();
            frees += counter.frees();
            locks += counter.locks();
        }
    }
    Debug::SetEcho(true);
    // Guards against an empty success: the run must really have reached the late-start path for
    // the zeros below to mean much.
    EXPECT_GT(mixer.lateStartCount(), 0) << "late starts were reported back";
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(frees, 0);
    EXPECT_EQ(locks, 0);
}

}  // namespace
