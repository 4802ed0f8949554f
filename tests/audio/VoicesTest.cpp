// The sampled voices and their two pools: when notes start on the audio clock, voice choice and
// stealing, releases on the scheduler, loops on the quarter grid, and the player's messages.
#include <gtest/gtest.h>

#include <vector>

#include "AudioEngineFixture.h"
#include "audio/AudioLoopObject.h"
#include "audio/Conductor.h"
#include "audio/ScaleObject.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Time.h"
#include "jam/JamModeObjectBase.h"

using namespace Engine;
using namespace AudioEngineTest;
using namespace Zephyn::AudioSystem;
using Zephyn::Recorder;
using Types = Recorder::Event::EventTypes;

namespace {

// The fixture's world, clock and two players (samples and percussion) come from the base class.
// Most tests here send an event, step the world, then inspect either the recorded sound or the
// voices in pool order.
class Voices : public AudioEngineWorld {
protected:
    // Counts voices that cannot be handed out. A voice waiting for its start time, sounding or
    // being released is counted, since IsReady is false in all three states, so the result is not
    // the number of audible voices.
    int CountBusy(const std::vector<Ref<Sampler>>& pool) const {
        int n = 0;
        for (auto& s : pool) n += !s->IsReady;
        return n;
    }
};

// Later tests index the pools directly and fill them with exactly 100 notes, so they depend on the
// sizes checked here. Changing a pool size means changing those loops too.
TEST_F(Voices, PoolsAreBuiltOnceWithTheirSizes) {
    EXPECT_TRUE(samples->IsInit());
    EXPECT_TRUE(percussion->IsInit());
    ASSERT_EQ(samples->allSamplers().size(), 100u);
    ASSERT_EQ(percussion->allSamplers().size(), 50u);
    for (auto& s : samples->allSamplers()) {
        EXPECT_TRUE(s->IsReady);
        EXPECT_EQ(s->gameObject()->parent(), samples->gameObject()) << "voices are children of the player";
        EXPECT_FALSE(s->audioSource()->playOnAwake);
    }
    EXPECT_EQ(SamplePlayer::Instance(), samples);
    EXPECT_EQ(MultiSamplePlayer::Instance(), percussion);
}

TEST_F(Voices, ChordNotesStartAtPlayTimePlusDriftPlusStrumOrAtOnceForStepMinusOne) {
    // One sample per chord note, because note n picks clip n of an instrument that neither scales
    // its notes nor picks at random.
    InstrumentObject* piano = MakeInstrument({Click(), Click(), Click()});
    Recorder::Event chord(4, std::vector<int>{0, 1, 2}, 0.5, 0.01, std::vector<double>{0.0, 0.02, 0.04}, 0, 0, 1.0f,
                          Types::NoteOn);
    samples->HandleEvent(chord, piano, nullptr);
    world.StepFrames(6, kDt);
    // Each onset is play time plus drift plus that note's own strum offset: 0.5 + 0.01 + 0.02 =
    // 0.53 s for the second note. Adding 0.5 before the cast rounds to the nearest frame instead
    // of cutting downwards.
    EXPECT_EQ(AbsoluteOnsets(), (std::vector<int64_t>{int64_t(0.51 * kRate + 0.5), int64_t(0.53 * kRate + 0.5),
                                                      int64_t(0.55 * kRate + 0.5)}));

    ClearRecording();
    // Read right after the recording is cleared and before any step, so it names the frame at
    // which the new recording begins.
    const int64_t now = recordStart();
    // Only the step changes. The event still carries its play time, drift and strum offsets, so a
    // single onset at the current frame shows that step -1 ignores them all.
    chord.step = -1;
    samples->HandleEvent(chord, piano, nullptr);
    world.StepFrames(2, kDt);
    // Three clicks on the same sample add up into one onset at the next block.
    EXPECT_EQ(AbsoluteOnsets(), std::vector<int64_t>{now});
    // The onset list cannot tell one click from three on the same frame. The height can: 3.0 means
    // that all three voices contributed 1.0.
    EXPECT_FLOAT_EQ(out()[0], 3.0f);
}

TEST_F(Voices, MissingStrumOffsetsCountAsZeroAndEmptyEventsPlayNothing) {
    InstrumentObject* piano = MakeInstrument({Click(), Click()});
    // Two notes but a single offset. Note 0 takes 0.05 and sounds at 0.55 s, while note 1 has no
    // entry, counts as zero and sounds first, at 0.5 s.
    Recorder::Event short_(0, std::vector<int>{0, 1}, 0.5, 0.0, std::vector<double>{0.05}, 0, 0, 1.0f, Types::NoteOn);
    samples->HandleEvent(short_, piano, nullptr);
    // An event with no notes must take no voice. The onset list below would show a third entry if
    // it played something.
    Recorder::Event empty(0, std::vector<int>{}, 0.5, 0.0, std::vector<double>{}, 0, 0, 1.0f, Types::NoteOn);
    samples->HandleEvent(empty, piano, nullptr);
    world.StepFrames(6, kDt);
    EXPECT_EQ(AbsoluteOnsets(), (std::vector<int64_t>{int64_t(0.5 * kRate), int64_t(0.55 * kRate)}));
    EXPECT_EQ(CountBusy(samples->allSamplers()), 0) << "both notes ended";
}

TEST_F(Voices, AScheduledVoiceIsBusyUntilItsSampleEndsThenFreeWithItsInstrument) {
    InstrumentObject* piano = MakeInstrument({Click(0.2f)});
    // The note is due at 1.0 s and its sample lasts 0.2 s, so the voice is occupied until 1.2 s.
    // The checks below look before the start, at 1.0 s and at 1.25 s.
    samples->HandleEvent(Recorder::Event(0, 0, 1.0, 0.0, 0, 0, 1.0f, Types::NoteOn), piano, nullptr);
    Sampler* first = samples->allSamplers()[0].get();
    EXPECT_FALSE(first->IsReady);
    // Asked while the first voice is still silent. If only sounding voices were skipped, this call
    // would return the first voice and its pending note would be overwritten.
    EXPECT_EQ(samples->GetSampler(), samples->allSamplers()[1].get()) << "a scheduled voice is not handed out";
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_FALSE(first->IsReady) << "still sounding";
    world.AdvanceSeconds(0.25f, kDt);
    EXPECT_TRUE(first->IsReady);
    EXPECT_FALSE(first->IsArmed());
    // A voice that ends by itself and one that is released differ here: the release tests expect a
    // null instrument. Note-off finds its voices by instrument, so an ended voice can still match.
    EXPECT_EQ(first->Settings(), piano) << "a sample that ended by itself keeps its instrument";
}

TEST_F(Voices, AFullPoolStealsTheVoiceWithTheLeastTimeLeft) {
    // 100 notes of different lengths; voice 37 has the shortest sample.
    std::vector<AudioClip*> clips;
    // Clip 37 lasts 0.5 s and the others from 3.0 to 3.99 s. As note i lands on voice i, voice 37
    // has the least time left although it is neither the first nor the last one started.
    for (int i = 0; i < 100; ++i) clips.push_back(Click(i == 37 ? 0.5f : 3.0f + 0.01f * float(i)));
    InstrumentObject* piano = MakeInstrument(clips);
    for (int i = 0; i < 100; ++i) samples->HandleEvent(Recorder::Event(-1, i, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), piano, nullptr);
    world.Step(kDt);
    ASSERT_EQ(CountBusy(samples->allSamplers()), 100);
    // Clearing the log ties the single expected message to the extra note and not to the hundred
    // that filled the pool.
    world.logs().Clear();

    samples->HandleEvent(Recorder::Event(-1, 5, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), piano, nullptr);
    EXPECT_EQ(world.logs().Count("#AudioSystem#didn't find a free sampler - returning the one with the oldest source"), 1);
    // The clip identifies the stolen voice: note 5 replaced clip 37 with clip 5 on that voice. The
    // instrument could not show this, since all the notes share one.
    EXPECT_EQ(samples->allSamplers()[37]->audioSource()->clip.get(), clips[5]);
}

TEST_F(Voices, NoteOffFadesOnTheSchedulerAfterItsDelayAndFreesTheVoice) {
    // The second argument is the instrument's fade time, 0.25 s. The sample lasts 5 s, far longer
    // than the test, so silence can only come from the release.
    InstrumentObject* pad = MakeInstrument({Constant(0.8f, 5.0f)}, 0.25f);
    samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 0.8f, Types::NoteOn), pad, nullptr);
    world.Step(kDt);
    Sampler* voice = samples->allSamplers()[0].get();

    // The play time of a note-off is a point on the audio clock, not a length, hence the current
    // time plus 0.3. The release turns it back into the delay it has to wait.
    Recorder::Event off(0, 0, AudioSettings::dspTime() + 0.3, 0.0, 0, 0, 1.0f, Types::NoteOff);
    samples->HandleEvent(off, pad, nullptr);
    // The stopping mark is set inside HandleEvent, before any frame runs. The voice stays occupied
    // through both the delay and the fade, so it is not free for another note meanwhile.
    EXPECT_TRUE(voice->IsStopping()) << "marked at once";
    EXPECT_FALSE(voice->IsReady);
    // The delay waits its 0.3 s of scaled frame time, then the fade runs over stopDuration.
    world.StepFrames(3, kDt);
    EXPECT_FLOAT_EQ(voice->audioSource()->volume, 0.8f) << "the delay has not elapsed";
    int framesToSilence = 0;
    // The cap of 20 frames turns a release that never finishes into a failed check instead of an
    // endless loop.
    while (voice->IsStopping() && framesToSilence < 20) {
        world.Step(kDt);
        ++framesToSilence;
    }
    EXPECT_FALSE(voice->IsStopping());
    EXPECT_TRUE(voice->IsReady);
    EXPECT_EQ(voice->Settings(), nullptr) << "a release leaves the voice without instrument";
    EXPECT_FALSE(voice->audioSource()->isPlaying());
    // A range and not an exact count, because the delay may run out part of the way through a
    // frame. The lower bound rules out a cut without a fade, the upper one a release that drags
    // on.
    EXPECT_GE(framesToSilence, 2);
    EXPECT_LE(framesToSilence, 5);
}

TEST_F(Voices, TimeScaleHoldsTheRelease) {
    InstrumentObject* pad = MakeInstrument({Constant(0.5f, 5.0f)}, 0.25f);
    samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), pad, nullptr);
    world.Step(kDt);
    // The scale is zero before the note-off arrives, so neither the delay nor the fade of the
    // release can make progress during the ten frames that follow.
    Time::SetTimeScale(0.0f);
    samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOff), pad, nullptr);
    world.StepFrames(10, kDt);
    Sampler* voice = samples->allSamplers()[0].get();
    EXPECT_TRUE(voice->IsStopping()) << "scaled time stands still";
    // With the scale back at one, the same release carries on without a second note-off, and six
    // frames are enough for its 0.25 s fade.
    Time::SetTimeScale(1.0f);
    world.StepFrames(6, kDt);
    EXPECT_FALSE(voice->IsStopping());
}

TEST_F(Voices, NoteOffReleasesEveryVoiceOfTheInstrumentEndedOnesAndLoopsIncluded) {
    InstrumentObject* piano = MakeInstrument({Click(0.05f), Constant(0.5f, 4.0f)});
    InstrumentObject* other = MakeInstrument({Constant(0.5f, 4.0f)});
    // This click lasts 0.05 s and is over after the two frames below, which leaves voice 0 free
    // but still tied to the piano. The other two notes hold for 4 s.
    samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), piano, nullptr);  // ends soon
    samples->HandleEvent(Recorder::Event(-1, 1, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), piano, nullptr);
    samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), other, nullptr);
    world.StepFrames(2, kDt);
    const auto& pool = samples->allSamplers();
    ASSERT_TRUE(pool[0]->IsReady) << "the click ended";
    ASSERT_EQ(pool[0]->Settings(), piano);

    // A loop on voice 3 after a note of the piano keeps the piano as its instrument.
    samples->HandleEvent(Recorder::Event(-1, 1, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), piano, nullptr);
    auto* loop = ScriptableObject::CreateInstance<AudioLoopObject>();
    loop->audioClips.emplace_back(Constant(0.25f, 4.0f));
    Sampler* loopVoice = pool[0].get();
    samples->PlayLoop(loop, nullptr);
    EXPECT_EQ(loopVoice->Settings(), piano) << "a loop leaves the voice's instrument in place";

    // Note 3 does not exist on this two-sample piano, yet its voices are released: on this player
    // a note-off is matched by instrument alone and the note number plays no part.
    samples->HandleEvent(Recorder::Event(-1, 3, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOff), piano, nullptr);
    EXPECT_TRUE(pool[0]->IsStopping());
    EXPECT_TRUE(pool[1]->IsStopping());
    EXPECT_FALSE(pool[2]->IsStopping()) << "another instrument rings on";
    // Stopping voices still count as busy. The four are the two held piano notes, the note of the
    // other instrument and the loop.
    EXPECT_EQ(CountBusy(pool), 4);

    samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOff), nullptr, nullptr);
    EXPECT_FALSE(pool[2]->IsStopping()) << "a note-off without instrument releases nothing";
}

TEST_F(Voices, AVoiceStolenWhileStoppingHasItsNewNoteEndedByTheOldRelease) {
    InstrumentObject* piano = MakeInstrument({Constant(0.5f, 10.0f)}, 0.125f);
    // Fills all 100 voices with equally long notes of one instrument, so a single note-off marks
    // the whole pool as stopping and leaves no other kind of voice to steal.
    for (int i = 0; i < 100; ++i) samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), piano, nullptr);
    world.Step(kDt);
    // Release everything half a second ahead; then a new note must steal a stopping voice.
    samples->HandleEvent(Recorder::Event(0, 0, AudioSettings::dspTime() + 0.5, 0.0, 0, 0, 1.0f, Types::NoteOff), piano, nullptr);
    // The bell's sample lasts 10 s and no note-off is ever sent for it, so if it falls silent
    // within the test, the piano's release did it.
    InstrumentObject* bell = MakeInstrument({Constant(0.5f, 10.0f)});
    samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), bell, nullptr);
    // All voices have the same time left, so the test does not assume which one is taken. It looks
    // for the one that now carries the bell.
    Sampler* stolen = nullptr;
    for (auto& s : samples->allSamplers())
        if (s->Settings() == bell) stolen = s.get();
    ASSERT_NE(stolen, nullptr);
    EXPECT_TRUE(stolen->IsStopping()) << "the pending release survives the steal";
    // The release waits 0.5 s and fades for 0.125 s, so 1.5 s is well past its end.
    world.AdvanceSeconds(1.5f, kDt);
    EXPECT_FALSE(stolen->audioSource()->isPlaying()) << "the bell was faded and stopped by the piano's release";
    EXPECT_EQ(stolen->Settings(), nullptr);
}

TEST_F(Voices, LoopsStartOnTheQuarterGridAndStaleHandlesDoNothing) {
    auto* loop = ScriptableObject::CreateInstance<AudioLoopObject>();
    loop->audioClips.emplace_back(Click(0.25f));
    loop->volume = 0.75f;
    // The clock started at 0 + its look-ahead; before a quarter has ticked the loop goes to start + 1/32.
    const double expected = clock->GetScheduledPlaytime(Metronome::TickRate::Sub4);
    // The clock's look-ahead is 0.2 s and a thirty-second lasts 0.0625 s, an eighth of a 0.5 s
    // quarter. The look-ahead is written as double(0.2f) because the float differs from the double
    // 0.2 by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(expected, double(0.2f) + 0.0625);
    Sampler::Handle handle = samples->PlayLoop(loop, nullptr);
    ASSERT_TRUE(handle);
    EXPECT_FLOAT_EQ(handle.sampler()->audioSource()->volume, 0.75f);
    EXPECT_FALSE(handle.sampler()->audioSource()->loop) << "a take plays once";
    world.StepFrames(6, kDt);
    EXPECT_EQ(AbsoluteOnsets(), std::vector<int64_t>{int64_t(expected * kRate + 0.5)});
    // The quarter-second take has to be over here, because the next step relies on voice 0 being
    // free to be picked again.
    ASSERT_TRUE(handle.sampler()->IsReady) << "the take ended";

    // The voice is reused by a note; the loop's owner fading its loop must not touch that note.
    InstrumentObject* piano = MakeInstrument({Constant(0.5f, 4.0f)});
    samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 0.5f, Types::NoteOn), piano, nullptr);
    ASSERT_EQ(samples->allSamplers()[0].get(), handle.sampler());
    // The handle still reaches its voice, but that voice has since been started for something
    // else. Being current is therefore about the take, not about the pointer being valid.
    EXPECT_FALSE(handle.IsCurrent());
    handle.Stop(0.25f);
    world.StepFrames(6, kDt);
    EXPECT_TRUE(handle.sampler()->audioSource()->isPlaying());
    // 0.5 is the note's own volume. A stale Stop that got through would have faded it, and the
    // loop's volume would have read 0.75.
    EXPECT_FLOAT_EQ(handle.sampler()->audioSource()->volume, 0.5f);

    // A current handle fades and stops its take; the voice frees itself afterwards.
    Sampler::Handle live = samples->PlayLoop(loop, nullptr);
    world.StepFrames(1, kDt);
    live.Stop(0.25f);
    world.StepFrames(5, kDt);
    EXPECT_FALSE(live.sampler()->audioSource()->isPlaying());
    EXPECT_TRUE(live.sampler()->IsReady);
}

TEST_F(Voices, ALoopThatStartsNothingAnswersAnEmptyHandleEvenFromAFullPool) {
    // Every voice busy: the loop's voice is taken from a sounding note, which must stay untouchable
    // when the loop itself never starts.
    InstrumentObject* piano = MakeInstrument({Constant(0.5f, 10.0f)});
    // The low note volume keeps the mix small: 100 voices at 0.5 times 0.01 add up to 0.5, where
    // full volume would give 50.
    for (int i = 0; i < 100; ++i) samples->HandleEvent(Recorder::Event(-1, 0, 0.0, 0.0, 0, 0, 0.01f, Types::NoteOn), piano, nullptr);
    world.Step(kDt);
    // Two ways for a loop to have nothing to play: a list with no takes at all, and a list whose
    // only take is null.
    auto* noTakes = ScriptableObject::CreateInstance<AudioLoopObject>();
    auto* missingTake = ScriptableObject::CreateInstance<AudioLoopObject>();
    missingTake->audioClips.emplace_back(nullptr);
    for (AudioLoopObject* loop : {noTakes, missingTake}) {
        Sampler::Handle handle = samples->PlayLoop(loop, nullptr);
        EXPECT_FALSE(handle) << "nothing started";
        // An empty handle names no voice, so a caller can stop it without checking first. If it
        // named the chosen voice, the zero-length Stop below would cut off the note sounding
        // there.
        EXPECT_EQ(handle.sampler(), nullptr);
        handle.Stop(0.0f);
    }
    world.StepFrames(4, kDt);
    for (auto& s : samples->allSamplers()) ASSERT_TRUE(s->audioSource()->isPlaying()) << "no note was faded out";
    // Just one of the two loops logs this text. The null take does, as the message cases further
    // down confirm, so the loop without takes stays silent about it.
    EXPECT_EQ(world.logs().Count("failed to find audioclip"), 1);
}

TEST_F(Voices, ScaledNotesPlayTheConductorsSemitoneAndWithoutOneNoteZeroSaidOnce) {
    std::vector<AudioClip*> clips;
    // Each clip is named after its index, so the name of the clip that plays is the semitone that
    // was chosen.
    for (int i = 0; i < 24; ++i) clips.push_back(Click(0.05f, std::to_string(i)));
    InstrumentObject* harp = MakeInstrument(clips);
    harp->scaleNotes = true;
    harp->SetName("Harp");
    // Plays one degree and returns the name of the clip on the busy voice, or "none" if no voice
    // started. The name is copied before the world moves on. The two frames then let the 0.05 s
    // click end, so the next call finds no busy voice but its own.
    auto played = [&](int degree) {
        samples->HandleEvent(Recorder::Event(-1, degree, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), harp, nullptr);
        const Sampler* voice = nullptr;
        for (auto& s : samples->allSamplers())
            if (!s->IsReady) voice = s.get();
        const std::string name = voice ? voice->audioSource()->clip->name() : "none";
        world.StepFrames(2, kDt);
        return name;
    };

    // No conductor yet: every degree is note 0, and the instrument says so once.
    EXPECT_EQ(played(4), "0");
    EXPECT_EQ(played(2), "0");
    EXPECT_EQ(world.logs().Count("#AudioSystem# Harp: no conductor turns its scale degrees into notes; they play as note 0"), 1);

    // D minor: root 2, degrees 0 2 3 5 7 8 10.
    auto* minor = ScriptableObject::CreateInstance<ScaleObject>();
    minor->notes = {0, 2, 3, 5, 7, 8, 10};
    auto* conductor = world.Create("Conductor")->AddComponent<Conductor>();
    world.Step(kDt);
    conductor->OverrideScale(minor);
    conductor->OverrideRootNote(2);
    struct Case {
        int degree;
        const char* clip;
    };
    // The degree picks a scale note, seven degrees make an octave and the root is added. Degree 9
    // is index 2 one octave up: 3 + 12 + 2 = 17. Below zero the expected octave is cut towards
    // zero: -1 is index 6 in octave 0, 10 + 2 = 12, the same as degree 6, and -8 is 10 - 12 + 2 =
    // 0.
    for (const Case c : {Case{0, "2"}, Case{2, "5"}, Case{6, "12"}, Case{7, "14"}, Case{9, "17"}, Case{-1, "12"}, Case{-8, "0"}})
        EXPECT_EQ(played(c.degree), c.clip) << "degree " << c.degree;
    // Degree -15 is index 6 two octaves down, 10 - 24 + 2 = -12. No clip has that index, so no
    // voice may be left busy.
    EXPECT_EQ(played(-15), "none") << "two octaves down is note -12, below the samples";
}

struct MessageCase {
    const char* name;
    int kind;  // 0 note with no instrument, 1 note beyond the samples, 2 clipless sample, 3 loop with an empty take,
               // 4 percussion pad out of range, 5 random instrument without samples
    const char* message;
};

// Adds the case parameter to the fixture, so each case starts from its own world with an empty log
// and free pools.
class VoiceMessages : public Voices, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(VoiceMessages, BadNotesAreLoggedAndLeaveTheVoiceFree) {
    const MessageCase& c = GetParam();
    InstrumentObject* piano = MakeInstrument({Click()});
    // Note 3 is shared by all the cases. It lies beyond the single sample of the piano and beyond
    // the single pad of the kit, which is what cases 1 and 4 rely on.
    Recorder::Event on(-1, 3, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn);
    switch (c.kind) {
        case 0: samples->HandleEvent(on, nullptr, nullptr); break;
        case 1: samples->HandleEvent(on, piano, nullptr); break;
        // Four empty slots put note 3 inside the range, so the lookup gets past the range check
        // and fails on the missing sample instead.
        case 2: piano->audioClips.assign(4, Ref<AudioClip>()); samples->HandleEvent(on, piano, nullptr); break;
        case 3: {
            auto* loop = ScriptableObject::CreateInstance<AudioLoopObject>();
            loop->audioClips.emplace_back(nullptr);
            samples->PlayLoop(loop, nullptr);
            break;
        }
        case 4: {
            auto* kit = ScriptableObject::CreateInstance<Zephyn::JamMode::JamModeObjectPercussion>();
            kit->instrumentObjects.emplace_back(piano);
            percussion->HandleEvent(on, kit, nullptr);
            break;
        }
        case 5:
            // A random pick ignores the note, so the empty list is reported as a missing clip and
            // not as a note out of range.
            piano->audioClips.clear();
            piano->selectRandomClip = true;
            samples->HandleEvent(on, piano, nullptr);
            break;
    }
    EXPECT_EQ(world.logs().Count(c.message), 1) << c.name;
    // Both pools are checked, because a voice may already have been chosen when the fault is
    // noticed. Were it left busy, each bad note would cost the pool a voice.
    EXPECT_EQ(CountBusy(samples->allSamplers()) + CountBusy(percussion->allSamplers()), 0) << c.name;
}

// The texts for an empty sample slot and an empty take differ only in their capitals. The first
// comes from notes, the second from loops, so they must not be merged without changing both sides.
INSTANTIATE_TEST_SUITE_P(Sampler, VoiceMessages,
                         ::testing::Values(MessageCase{"no instrument", 0, "settings was null"},
                                           MessageCase{"beyond the samples", 1, "note out of clip range"},
                                           MessageCase{"empty sample slot", 2, "failed to find AudioClip"},
                                           MessageCase{"empty take", 3, "failed to find audioclip"},
                                           MessageCase{"pad out of range", 4, "note out of range"},
                                           MessageCase{"random without samples", 5, "failed to find AudioClip"}));

TEST_F(Voices, RandomClipIgnoresTheNoteAndScaledNotesGoThroughTheConductor) {
    InstrumentObject* shaker = MakeInstrument({Click(0.05f, "a"), Click(0.05f, "b")});
    shaker->selectRandomClip = true;
    shaker->scaleNotes = true;
    // With two samples, -50 and 999 are both out of range, yet each must yield a clip. Scaling is
    // switched on as well, to show that the random choice takes precedence over it.
    for (int note : {-50, 0, 999}) EXPECT_NE(shaker->GetAudioClip(note), nullptr) << note;
    EXPECT_EQ(world.logs().Count("note out of clip range"), 0);
}

TEST_F(Voices, PercussionPadsPlayNoteZeroOfTheirInstrumentAndReleasePerPad) {
    // The kick has a second sample, so the pad number and the sample number can be told apart.
    // Every pad plays sample 0: the snare on pad 1 has no sample 1 to fall back on.
    InstrumentObject* kick = MakeInstrument({Constant(0.25f, 4.0f, "kick"), Click()}, 0.125f);
    InstrumentObject* snare = MakeInstrument({Constant(0.25f, 4.0f, "snare")}, 0.125f);
    auto* kit = ScriptableObject::CreateInstance<Zephyn::JamMode::JamModeObjectPercussion>();
    kit->instrumentObjects = {Ref<InstrumentObject>(kick), Ref<InstrumentObject>(snare)};
    // The pads are listed as 1 then 0, and voices are taken in that order. The snare therefore
    // lands on voice 0 and the kick on voice 1.
    Recorder::Event hits(-1, std::vector<int>{1, 0}, 0.0, 0.0, std::vector<double>{0.0, 0.0}, 0, 0, 1.0f, Types::NoteOn);
    percussion->HandleEvent(hits, kit, nullptr);
    const auto& pool = percussion->allSamplers();
    EXPECT_EQ(pool[0]->Settings(), snare);
    EXPECT_EQ(pool[0]->audioSource()->clip->name(), "snare");
    EXPECT_EQ(pool[1]->Settings(), kick);
    EXPECT_EQ(pool[1]->audioSource()->clip->name(), "kick");
    EXPECT_TRUE(samples->allSamplers()[0]->IsReady) << "kits use their own pool";

    // Here the note number does matter, unlike on the sample player: it selects the pad, and the
    // release then applies to that pad's instrument.
    percussion->HandleEvent(Recorder::Event(-1, 1, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOff), kit, nullptr);
    EXPECT_TRUE(pool[0]->IsStopping());
    EXPECT_FALSE(pool[1]->IsStopping()) << "only the named pad is released";
}

TEST_F(Voices, TheClocksDebugNotesReachTheSamplePlayer) {
    InstrumentObject* tick = MakeInstrument({Click()});
    clock->debugSettings.debugInstrument = tick;
    clock->debugSettings.debug4 = true;
    world.AdvanceSeconds(1.0f, kDt);
    int voicesWithTick = 0;
    // Looks at the instrument and not at the busy state, because the short clicks may have ended
    // by now and an ended voice keeps its instrument.
    for (auto& s : samples->allSamplers()) voicesWithTick += s->Settings() == tick;
    EXPECT_GT(voicesWithTick, 0);
}

TEST_F(Voices, TheClocksDebugInstrumentIsReadFromContent) {
    // The asset lists no samples, so nothing can be heard from it. The test can only look for the
    // instrument on the voices.
    world.WriteContent("instruments/Tick.asset.json",
                       R"({"type": "Zephyn.AudioSystem.InstrumentObject", "name": "Tick", "scaleNotes": false})");
    world.WriteContent("clocks/Clock.prefab.json", R"({"objects": [{"name": "Clock", "components": [
        {"type": "Zephyn.AudioSystem.Metronome",
         "debugSettings": {"debug4": true, "debugInstrument": "instruments/Tick.asset.json"}}]}]})");
    auto* tick = Assets::Load<InstrumentObject>("instruments/Tick.asset.json");
    auto* templ = Assets::Load<GameObject>("clocks/Clock.prefab.json");
    ASSERT_NE(tick, nullptr);
    ASSERT_NE(templ, nullptr);
    // Comparing pointers shows that the reference inside the prefab and the direct load give the
    // same object, not two copies of the asset.
    EXPECT_EQ(templ->GetComponent<Metronome>()->debugSettings.debugInstrument.get(), tick);
    EXPECT_EQ(world.logs().CountContaining("debugInstrument"), 0) << "a field the clock knows";

    // Loading yields only a template. Its clock takes part in the world once it has been
    // instantiated, and this is the one that carries the debug instrument.
    Instantiate(templ);
    world.AdvanceSeconds(1.0f, kDt);
    int voicesWithTick = 0;
    for (auto& s : samples->allSamplers()) voicesWithTick += s->Settings() == tick;
    EXPECT_GT(voicesWithTick, 0) << "the content's instrument plays the clock's quarter notes";
}

}  // namespace
