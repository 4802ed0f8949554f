// The clip-selection assets, the sample bank and the snapshot blend tool.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "AudioEngineFixture.h"
#include "audio/AudioBaseObject.h"
#include "audio/FilterControl.h"
#include "audio/SampleBank.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"
#include "engine/platform/Screen.h"
#include "foundation/input/XPlatInputManager.h"

using namespace Engine;
using namespace AudioEngineTest;
using Zephyn::AudioSystem::AudioBaseObject;

namespace {

class IdleAssets : public AudioEngineWorld {
protected:
    AudioBaseObject* Asset(int takes, AudioBaseObject::ClipSelectModes mode) {
        auto* a = ScriptableObject::CreateInstance<AudioBaseObject>();
        for (int i = 0; i < takes; ++i) {
            clips.push_back(Click(0.01f, std::to_string(i)));
            a->AudioClips.emplace_back(clips.back());
        }
        a->ClipSelectMode = mode;
        return a;
    }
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
        EXPECT_EQ(seen.size(), 5u) << pass;
        for (int i = 0; i < 5; ++i) reordered |= a->AudioClips[size_t(i)].get() != clips[size_t(i)];
    }
    EXPECT_TRUE(reordered);
    EXPECT_EQ(ScriptableObject::CreateInstance<AudioBaseObject>()->GetRandomAudioClip(), nullptr);
}

TEST_F(IdleAssets, FromTimelineFollowsTheSixteenthsAndOtherModesThrow) {
    AudioBaseObject* a = Asset(3, AudioBaseObject::ClipSelectModes::FromTimeline);
    clock->Sub16 = 7;
    EXPECT_EQ(IndexOf(a->GetAudioClip()), 1);
    a->ClipSelectMode = static_cast<AudioBaseObject::ClipSelectModes>(9);
    EXPECT_THROW(a->GetAudioClip(), ArgumentOutOfRangeException);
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
    EXPECT_EQ(world.logs().Count("no clip for note 12"), 1);
    EXPECT_EQ(world.logs().Count("no clip for note -1"), 1);
}

TEST_F(IdleAssets, TheFilterToolWeighsItsSnapshotsByThePointerHeightAndLogsEveryFrame) {
    auto* tool = world.Create("Filter")->AddComponent<FilterControl>();
    EXPECT_EQ(tool->snapWeights()[0], 1.0f);
    EXPECT_EQ(tool->snapWeights()[1], 0.0f);
    const float top = XPlatInputManager::Instance()->CursorPosition().y / float(Screen::height());
    tool->Update();
    tool->Update();
    EXPECT_FLOAT_EQ(tool->snapWeights()[0], 1.0f - top);
    EXPECT_FLOAT_EQ(tool->snapWeights()[1], top);
    EXPECT_EQ(world.logs().Count(Engine::ToString(top)), 2) << "the second weight, every frame";
}

}  // namespace
