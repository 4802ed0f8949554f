// The clip-selection assets, the sample bank and the snapshot blend tool.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>
#include <vector>

#include "AudioEngineFixture.h"
#include "audio/AudioBaseObject.h"
#include "audio/FilterControl.h"
#include "audio/SampleBank.h"
#include "engine/content/Assets.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Headless.h"
#include "foundation/input/XPlatInputManager.h"

using namespace Engine;
using namespace AudioEngineTest;
using Zephyn::AudioSystem::AudioBaseObject;

namespace {

// Checks how an asset picks one of its clips, how a bank maps notes to objects, and how a tool
// blends two mixer snapshots. The selection tests fill an asset with clips remembered in creation
// order, then turn each answer back into its index. Calls in the ascending and random modes depend
// on the ones before, as the asset keeps its place in the list. The filter tests move the pointer
// and step frames, since the blend approaches its goal gradually.
class IdleAssets : public AudioEngineWorld {
protected:
    // Clips are added to the shared list, so an index from IndexOf equals the take's number only
    // if a test builds one asset.
    AudioBaseObject* Asset(int takes, AudioBaseObject::ClipSelectModes mode) {
        auto* a = ScriptableObject::CreateInstance<AudioBaseObject>();
        for (int i = 0; i < takes; ++i) {
            clips.push_back(Click(0.01f, std::to_string(i)));
            a->AudioClips.emplace_back(clips.back());
        }
        a->ClipSelectMode = mode;
        return a;
    }
    // Searches the creation order, not the asset's own list, which a shuffle may change. A null or
    // foreign clip gives -1.
    int IndexOf(AudioClip* c) const {
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i] == c) return int(i);
        return -1;
    }
    std::vector<AudioClip*> clips;
};

TEST_F(IdleAssets, AscendingStartsAtTheSecondTake) {
    AudioBaseObject* a = Asset(3, AudioBaseObject::ClipSelectModes::Ascending);
    std::vector<int> order;
    for (int i = 0; i < 7; ++i) order.push_back(IndexOf(a->GetAudioClip()));
    // The index moves on before the clip is read, so the first answer is take 1, and take 0 comes
    // after the wrap.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
}

TEST_F(IdleAssets, RandomPlaysEveryTakeOncePerPassAndReordersTheAssetsOwnList) {
    AudioBaseObject* a = Asset(5, AudioBaseObject::ClipSelectModes::Random);
    bool reordered = false;
    for (int pass = 0; pass < 20; ++pass) {
        std::set<AudioClip*> seen;
        for (int i = 0; i < 5; ++i) {
            AudioClip* c = a->GetAudioClip();
            seen.insert(c);
            EXPECT_EQ(c, a->AudioClips[size_t(a->randomIndex())].get()) << "answers come from the shuffled list";
        }
        // Five different clips in five calls means no repeat within a pass.
        EXPECT_EQ(seen.size(), 5u) << pass;
        // Collected over all passes, because a single shuffle of five may well return the original
        // order.
        for (int i = 0; i < 5; ++i) reordered |= a->AudioClips[size_t(i)].get() != clips[size_t(i)];
    }
    EXPECT_TRUE(reordered);
    EXPECT_EQ(ScriptableObject::CreateInstance<AudioBaseObject>()->GetRandomAudioClip(), nullptr);
}

TEST_F(IdleAssets, FromTimelineFollowsTheSixteenthsAndOtherModesThrow) {
    AudioBaseObject* a = Asset(3, AudioBaseObject::ClipSelectModes::FromTimeline);
    // Seven sixteenths over three takes: 7 % 3 = 1.
    clock->Sub16 = 7;
    EXPECT_EQ(IndexOf(a->GetAudioClip()), 1);
    a->ClipSelectMode = static_cast<AudioBaseObject::ClipSelectModes>(9);
    EXPECT_THROW(a->GetAudioClip(), ArgumentOutOfRangeException);
    // Asking by index ignores the mode, so it still works with the value that just threw; an index
    // past the end gives null.
    EXPECT_EQ(IndexOf(a->GetAudioClip(2)), 2);
    EXPECT_EQ(a->GetAudioClip(3), nullptr);
}

TEST_F(IdleAssets, TheSampleBankCountsFromItsRoot) {
    auto* bank = ScriptableObject::CreateInstance<SampleBank>();
    bank->rootNote = 60;
    for (int i = 0; i < 12; ++i) bank->audioClips.emplace_back(ScriptableObject::CreateInstance<AudioBaseObject>());
    EXPECT_EQ(bank->GetAudioObject(60), bank->audioClips[0].get());
    EXPECT_EQ(bank->GetAudioObject(71), bank->audioClips[11].get());
    EXPECT_EQ(bank->GetAudioObject(72), nullptr);
    EXPECT_EQ(bank->GetAudioObject(59), nullptr);
    // The message carries the distance from the root, 72 - 60 = 12, not the note asked for.
    EXPECT_EQ(world.logs().Count("no clip for note 12"), 1);
    EXPECT_EQ(world.logs().Count("no clip for note -1"), 1);
}

TEST_F(IdleAssets, TheFilterToolWeighsItsSnapshotsByThePointerHeightAndLogsEveryFrame) {
    auto* tool = world.Create("Filter")->AddComponent<FilterControl>();
    EXPECT_EQ(tool->snapWeights()[0], 1.0f);
    EXPECT_EQ(tool->snapWeights()[1], 0.0f);
    // Taken from the current pointer and screen height, so the test assumes no starting position.
    // No mixer or snapshots are set; the weights are worked out all the same.
    const float top = XPlatInputManager::Instance()->CursorPosition().y / float(Screen::height());
    tool->Update();
    tool->Update();
    EXPECT_FLOAT_EQ(tool->snapWeights()[0], 1.0f - top);
    EXPECT_FLOAT_EQ(tool->snapWeights()[1], top);
    EXPECT_EQ(world.logs().Count(Engine::ToString(top)), 2) << "the second weight, every frame";
}

TEST_F(IdleAssets, TheFilterToolMovesTheMixerBetweenItsSnapshotsAsThePointerMoves) {
    // With a height of 400, the pointer heights below become exact fractions: 100 is 0.25 and 300
    // is 0.75.
    Screen::SetResolution(800, 400, false);
    auto* mixer = static_cast<AudioMixer*>(Assets::Adopt(AudioMixer::FromJson(nlohmann::json::parse(R"({
      "root": {"name": "Master", "effects": [{"name": "LPF", "cutoff": 20000}]},
      "parameters": [{"name": "Cutoff", "group": "Master", "effect": "LPF", "target": "cutoff"}],
      "snapshots": [{"name": "Open", "values": {"Master/LPF/cutoff": 20000}},
                    {"name": "Closed", "values": {"Master/LPF/cutoff": 400}}]})"))));
    auto* tool = world.Create("Filter")->AddComponent<FilterControl>();
    tool->audioMixer = mixer;
    tool->snap1 = mixer->FindSnapshot("Open");
    tool->snap2 = mixer->FindSnapshot("Closed");
    auto cutoff = [&] {
        // Starts at a value no cutoff here can have, so a failed read isn't mistaken for a result.
        float value = -1.0f;
        EXPECT_TRUE(mixer->GetFloat("Cutoff", value));
        return value;
    };
    struct Case {
        float y, top;
    };
    // Each frame the mix moves a third of the way there, so it settles on the blend of the two.
    for (const Case c : {Case{100.0f, 0.25f}, Case{400.0f, 1.0f}, Case{0.0f, 0.0f}, Case{300.0f, 0.75f}}) {
        HeadlessInput::PointerMove({123.0f, c.y});
        // After 40 frames (2/3)^40 of the distance is left. Even from 19600 Hz away that is about
        // 0.002 Hz, well inside the tolerance of 1.
        world.StepFrames(40, kDt);
        EXPECT_FLOAT_EQ(tool->snapWeights()[0], 1.0f - c.top) << c.y;
        EXPECT_FLOAT_EQ(tool->snapWeights()[1], c.top) << c.y;
        // At height 100 the goal is 20000 * 0.75 + 400 * 0.25 = 15100 Hz. The x of 123 has no part
        // in it.
        EXPECT_NEAR(cutoff(), 20000.0f * (1.0f - c.top) + 400.0f * c.top, 1.0f) << "pointer at " << c.y;
    }
    // The last case holds the pointer at 0.75 for 40 frames, each of which logs that weight.
    EXPECT_GE(world.logs().Count(Engine::ToString(0.75f)), 40) << "the second weight, every frame";
}

}  // namespace
