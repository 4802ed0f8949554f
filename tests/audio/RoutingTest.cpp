// The note router and the effect player: every asset kind reaches its player, instant events sound
// at once, and effect pads drive the mixer's exposed parameters.
#include <gtest/gtest.h>

#include <memory>

#include "AudioEngineFixture.h"
#include "audio/Conductor.h"
#include "audio/EffectPlayer.h"
#include "audio/EventFunnel.h"
#include "audio/ScalePlayer.h"
#include "audio/SettingsObjectScale.h"
#include "engine/content/Assets.h"
#include "engine/testing/CallCounter.h"
#include "jam/JamModeObjectBase.h"

using namespace Engine;
using namespace AudioEngineTest;
using namespace Zephyn::AudioSystem;
using namespace Zephyn::JamMode;
using Zephyn::EffectPlayer;
using Zephyn::EventFunnel;
using Zephyn::Recorder;
using Types = Recorder::Event::EventTypes;

namespace {

// The first parameter targets the filter's cutoff; the other two name just a group. Effect assets
// reach them by these names, so the names a test passes must match exactly.
AudioMixer* EffectMixer() {
    return static_cast<AudioMixer*>(Assets::Adopt(AudioMixer::FromJson(nlohmann::json::parse(R"({
      "root": {"name": "Master", "effects": [{"name": "LPF", "type": "LowPass", "cutoff": 22000, "resonance": 1}],
               "children": [{"name": "Fx"}]},
      "parameters": [{"name": "LPF Freq", "group": "Master", "effect": "LPF", "target": "cutoff"},
                     {"name": "Fx Volume", "group": "Fx"}, {"name": "Master Volume", "group": "Master"}],
      "snapshots": [{"name": "Default"}]})"))));
}

class Routing : public AudioEngineWorld {
protected:
    void SetUp() override {
        AudioEngineWorld::SetUp();
        GameObject* go = world.Create("Router");
        funnel = go->AddComponent<EventFunnel>();
        effects = go->AddComponent<EffectPlayer>();
        effects->audioMixer = EffectMixer();
        go->AddComponent<Conductor>();
        go->AddComponent<ScalePlayer>();
        piano = MakeInstrument({Click(), Click(), Click()});
    }
    float Param(const char* name) {
        float v = -1.0f;
        EXPECT_TRUE(effects->audioMixer->GetFloat(name, v)) << name;
        return v;
    }
    // Names and rest values belong together by index, and so do the names and the values of a
    // preset. The event's note picks the preset; here there is one, index 0.
    JamModeObjectEffect* Effect(std::vector<std::string> names, std::vector<float> rests, std::vector<float> preset) {
        auto* e = ScriptableObject::CreateInstance<JamModeObjectEffect>();
        e->effectParameterNames = std::move(names);
        e->effectParameterRestValues = std::move(rests);
        e->effectPresetSettings.push_back({std::move(preset)});
        return e;
    }

    EventFunnel* funnel = nullptr;
    EffectPlayer* effects = nullptr;
    InstrumentObject* piano = nullptr;
};

TEST_F(Routing, InstantEventsStartAtOnceAndOthersAtTheirPlayTime) {
    Recorder::Event e(3, 0, 0.5, 0.02, 0, 0, 1.0f, Types::NoteOn);
    funnel->HandleNoteEvent(e, piano, true, nullptr);
    EXPECT_EQ(e.step, 3) << "the sender's record is left alone";
    funnel->HandleNoteEvent(e, piano, false, nullptr);
    world.StepFrames(6, kDt);
    // The instant note starts with the recording, whatever its play time. The other starts at 0.5
    // + 0.02 drift = 0.52 s; adding 0.5 before the cast rounds to the nearest sample.
    EXPECT_EQ(AbsoluteOnsets(), (std::vector<int64_t>{recordStart(), int64_t(0.52 * kRate + 0.5)}));
}

TEST_F(Routing, ANoteOnItsWayToItsVoiceAllocatesNothing) {
    // Chords on every kind that plays samples, instant and scheduled, once the voices and lists
    // have warmed up: no hop of the road copies the event's lists.
    InstrumentObject* keys = MakeInstrument({Click(), Click(), Click()});
    auto* chromatic = ScriptableObject::CreateInstance<JamModeObjectChromatic>();
    chromatic->instrumentObject = keys;
    auto* kit = ScriptableObject::CreateInstance<JamModeObjectPercussion>();
    kit->instrumentObjects = {Ref<InstrumentObject>(piano), Ref<InstrumentObject>(keys)};
    // The events own their lists and are built out here, where their allocations are not counted.
    const Recorder::Event chord(2, std::vector<int>{0, 1, 2}, AudioSettings::dspTime() + 0.5, 0.01,
                                std::vector<double>{0.0, 0.01, 0.02}, 0, 0, 0.5f, Types::NoteOn);
    const Recorder::Event pads(2, std::vector<int>{0, 1}, AudioSettings::dspTime() + 0.5, 0.0,
                               std::vector<double>{0.0, 0.0}, 0, 0, 0.5f, Types::NoteOn);
    auto route = [&] {
        for (bool instant : {false, true}) {
            funnel->HandleNoteEvent(chord, piano, instant, nullptr);
            funnel->HandleNoteEvent(chord, chromatic, instant, nullptr);
            funnel->HandleNoteEvent(pads, kit, instant, nullptr);
        }
    };
    // Each round lets its voices finish, so the counted pass finds free samplers and lists that
    // have already grown.
    for (int warm = 0; warm < 3; ++warm) {
        route();
        world.StepFrames(8, kDt);
    }
    int64_t allocations = 0;
    {
        // Just route() is counted: the total is read inside the scope and compared outside it,
        // where the test macros may allocate.
        Engine::Testing::CallCounter counter;
        route();
        allocations = counter.allocations();
    }
    EXPECT_EQ(allocations, 0);
    world.Step(kDt);
    int busy = 0;
    for (auto& s : samples->allSamplers()) busy += !s->IsReady;
    // Two passes of three notes on the piano and three on the chromatic pad: 2 * 6. The kit's
    // notes use the percussion samplers and are not in this pool.
    EXPECT_EQ(busy, 12) << "the notes did go out";
}

TEST_F(Routing, EachKindReachesItsPlayerWithTheInstrumentItHolds) {
    InstrumentObject* keys = MakeInstrument({Click()});
    InstrumentObject* strings = MakeInstrument({Click()});
    auto* chromatic = ScriptableObject::CreateInstance<JamModeObjectChromatic>();
    chromatic->instrumentObject = keys;
    auto* guitar = ScriptableObject::CreateInstance<JamModeObjectString>();
    guitar->instrumentObject = strings;
    auto* kit = ScriptableObject::CreateInstance<JamModeObjectPercussion>();
    kit->instrumentObjects.emplace_back(piano);
    auto* plain = ScriptableObject::CreateInstance<JamModeObjectBase>();

    const Recorder::Event on(-1, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn);
    funnel->HandleNoteEvent(on, piano, false, nullptr);
    funnel->HandleNoteEvent(on, chromatic, false, nullptr);
    funnel->HandleNoteEvent(on, guitar, false, nullptr);
    funnel->HandleNoteEvent(on, kit, false, nullptr);
    funnel->HandleNoteEvent(on, plain, false, nullptr);
    funnel->HandleNoteEvent(on, nullptr, false, nullptr);

    const auto& melodic = samples->allSamplers();
    // Free samplers are taken in pool order, so the calls above can be matched to indices 0, 1 and
    // 2. The kit's hit went to the percussion pool, which is why the strings are followed directly
    // by an unused voice.
    EXPECT_EQ(melodic[0]->Settings(), piano);
    EXPECT_EQ(melodic[1]->Settings(), keys);
    EXPECT_EQ(melodic[2]->Settings(), strings);
    EXPECT_TRUE(melodic[3]->IsReady) << "an unknown kind and a null asset are dropped";
    EXPECT_EQ(percussion->allSamplers()[0]->Settings(), piano);

    // The scale control reaches the conductor through the scale player.
    auto* scales = ScriptableObject::CreateInstance<SettingsObjectScale>();
    auto* minor = ScriptableObject::CreateInstance<ScaleObject>();
    scales->scales.emplace_back(minor);
    scales->rootNotes = {7};
    funnel->HandleNoteEvent(on, scales, true, nullptr);
    // The asset holds a single scale and a single root, so the event's note 0 leads to exactly
    // this pair.
    EXPECT_EQ(Conductor::Instance()->scale(), minor);
    EXPECT_EQ(Conductor::Instance()->rootNote(), 7);
}

TEST_F(Routing, EffectPadsSetPresetsAndRestValuesLimitingTheCutOffOnOnAndOffOnly) {
    JamModeObjectEffect* fx = Effect({"LPF Freq", "Fx Volume"}, {5.0f, 0.0f}, {30000.0f, -6.5f});
    // The play time of 9 s and instant = false make no difference here: the parameter has changed
    // when the call returns, without a frame being run.
    funnel->HandleNoteEvent(Recorder::Event(0, 0, 9.0, 0.0, 0, 0, 1.0f, Types::NoteOn), fx, false, nullptr);
    EXPECT_FLOAT_EQ(Param("LPF Freq"), 22000.0f);
    EXPECT_FLOAT_EQ(Param("Fx Volume"), -6.5f);
    // The log holds the preset's own value, 30000, not the 22000 that reached the mixer.
    EXPECT_EQ(world.logs().Count("handle effect event on LPF Freq 30000"), 1);
    EXPECT_EQ(world.logs().Count("handle effect event on Fx Volume -6.5"), 1);

    funnel->HandleNoteEvent(Recorder::Event(0, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteDown), fx, false, nullptr);
    EXPECT_FLOAT_EQ(Param("LPF Freq"), 30000.0f) << "a held pad is not limited";

    funnel->HandleNoteEvent(Recorder::Event(0, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOff), fx, false, nullptr);
    // The rest value 5 is raised to 10, the lower limit for the cutoff on release. The volume's
    // rest value 0 is passed on as it is, so the limit applies to the cutoff and not to every
    // parameter.
    EXPECT_FLOAT_EQ(Param("LPF Freq"), 10.0f);
    EXPECT_FLOAT_EQ(Param("Fx Volume"), 0.0f);
    EXPECT_EQ(world.logs().Count("handle effect event off LPF Freq 5"), 1);
}

TEST_F(Routing, RestValuesCoverOnlyTheirNamesAndBadPresetsAreSkipped) {
    // Three names but two rest values, so LPF Freq at index 2 has none. After on and off the
    // values are -1, -2 and 500.
    JamModeObjectEffect* fx = Effect({"Fx Volume", "Master Volume", "LPF Freq"}, {-1.0f, -2.0f}, {-10.0f, -11.0f, 500.0f});
    effects->HandleEvent(Recorder::Event(0, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), fx);
    effects->HandleEvent(Recorder::Event(0, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOff), fx);
    EXPECT_FLOAT_EQ(Param("Fx Volume"), -1.0f);
    EXPECT_FLOAT_EQ(Param("Master Volume"), -2.0f);
    EXPECT_FLOAT_EQ(Param("LPF Freq"), 500.0f) << "a name without rest value keeps its value";
    EXPECT_EQ(world.logs().CountContaining("handle effect event off"), 2);

    // A preset index past the presets, and a preset shorter than the names: no crash, no stray writes.
    effects->HandleEvent(Recorder::Event(0, 4, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), fx);
    // The event's note, 4, is the preset index; the asset has just preset 0, so the request ends
    // in a log line.
    EXPECT_EQ(world.logs().CountContaining("effect preset 4 does not exist"), 1);
    // One value for three names: the first is written and the second keeps the -2 left by the
    // release.
    fx->effectPresetSettings[0].effectValues = {-20.0f};
    effects->HandleEvent(Recorder::Event(0, 0, 0.0, 0.0, 0, 0, 1.0f, Types::NoteOn), fx);
    EXPECT_FLOAT_EQ(Param("Fx Volume"), -20.0f);
    EXPECT_FLOAT_EQ(Param("Master Volume"), -2.0f);
}

TEST_F(Routing, ShortPresetsAreReportedWhenTheAssetIsRead) {
    world.WriteContent("fx.asset.json", R"({"type": "Zephyn.JamMode.JamModeObjectEffect", "name": "Fx",
        "effectParameterNames": ["A", "B"], "effectParameterRestValues": [0, 0],
        "effectPresetSettings": [{"effectValues": [1, 2]}, {"effectValues": [1]}]})");
    // A short preset does not make the load fail; the asset comes back and a message names the
    // preset, counted from 0, so the second one is preset 1.
    ASSERT_NE(Assets::Load<JamModeObjectEffect>("fx.asset.json"), nullptr);
    EXPECT_EQ(world.logs().CountContaining("effect preset 1 has 1 values for 2 parameters"), 1);
}

}  // namespace
