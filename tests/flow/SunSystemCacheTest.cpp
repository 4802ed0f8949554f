// The root's sun-system cache on simulated time: loads after half a second of real time, cached
// systems at once, and the eviction of the earliest-loaded system three seconds after the galaxy
// view is requested with more than three cached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "flow/GameHandler.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StateSunSelect.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "ui/UILoadProgress.h"
#include "world/Planet.h"
#include "world/SunSystem.h"

using namespace Engine;
using namespace Zephyn;

namespace {

// A 48 kHz 16-bit mono WAV file of frames frames, all at one value.
std::string MonoWav(uint32_t frames, int16_t value) {
    // Builds the file in memory as a 44-byte header followed by two bytes for the one channel of a
    // frame, so 4800 frames make 9644 bytes in all.
    std::string out;
    auto put = [&out](uint32_t v, int bytes) {
        // WAV numbers are little-endian, so the lowest byte goes out first: 9600 (0x2580) in four
        // bytes becomes 80 25 00 00.
        for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8
    // of the data chunk's header, then the samples. For 4800 frames that is 36 + 9600 = 9636.
    put(36 + 2 * frames, 4);
    out += "WAVEfmt ";
    // These values depend on one another: one channel of 16 bits makes 2 bytes a frame, and 48000
    // frames a second make 96000 bytes a second. A change to the rate, width or channels has to be
    // carried through the others.
    put(16, 4), put(1, 2), put(1, 2), put(48000, 4), put(96000, 4), put(2, 2), put(16, 2);
    out += "data";
    put(2 * frames, 4);
    for (uint32_t i = 0; i < frames; ++i) put(uint16_t(value), 2);
    return out;
}

class SunSystemCache : public Testing::WorldTest {
protected:
    void SetUp() override {
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        for (int i = 1; i <= 5; ++i) {
            const std::string id = "S" + std::to_string(i);
            // The unique id equals the file's base name, which is why Cached and Instances can
            // look up "S3" while Template builds its path from 3.
            world.WriteContent("systems/" + id + ".prefab.json", R"({"objects": [{"id": 1, "name": ")" + id +
                                                                      R"(", "components": [
                {"type": "UniqueId", "id": 2, "uniqueId": ")" + id + R"("}, {"type": "Zephyn.SunSystem", "id": 3}]}]})");
        }
        GameObject* go = world.Create("GameHandler");
        world.Create("Title", go->transform())->AddComponent<StateGameTitle>();
        world.Create("Sun Select", go->transform())->AddComponent<StateSunSelect>();
        root = go->AddComponent<GameHandler>();

        // A layout with a load bar whose animator records what it is told.
        GameObject* ui = world.Create("UI");
        // The UI stays inactive until the handler and the group have their fields, so whatever
        // they do on activation finds the load bar in place.
        ui->SetActive(false);
        auto* handler = ui->AddComponent<UI::UIHandler>();
        GameObject* layout = world.Create("Layout", ui->transform());
        auto* group = layout->AddComponent<UI::UIGroupBase>();
        GameObject* barObject = world.Create("Load bar", layout->transform());
        loadBar = barObject->AddComponent<UI::UILoadProgress>();
        loadBar->animator = barObject->AddComponent<Animator>();
        for (int i = 0; i < 3; ++i) loadBar->loadDots.emplace_back(world.Create("Dot", barObject->transform())->AddComponent<Image>());
        group->uiLoadProgress = loadBar;
        // One group stands in for the three layouts, so the load bar's triggers reach the same
        // animator whichever layout the handler picks.
        handler->uiLandscape = group;
        handler->uiPortrait = group;
        handler->uiSwitch = group;
        ui->SetActive(true);
        world.Step();
        ASSERT_TRUE(root->GetCurrentState()->IsA<StateGameTitle>());
    }

    static SunSystem* Template(int i) { return Assets::Load<SunSystem>("systems/S" + std::to_string(i) + ".prefab.json"); }

    // Requests a system and steps until its onDone ran; the frames it took.
    int Activate(int i, bool showLoad = true) {
        // A cached system calls back inside ActivateSunSystem, so the loop below is skipped and
        // the result is 0. A fresh load takes about 15 frames, half a second at 30 frames a
        // second.
        bool done = false;
        root->ActivateSunSystem(Template(i), true, false, showLoad, [&done] { done = true; });
        int frames = 0;
        // The cap of 200 frames turns a load that does not end into a failed expectation instead
        // of a hanging test.
        while (!done && frames < 200) {
            world.Step();
            ++frames;
        }
        EXPECT_TRUE(done) << "S" << i;
        return frames;
    }
    std::deque<std::string> Order() const { return root->LoadedSystemOrder(); }
    SunSystem* Cached(const std::string& id) const {
        auto it = root->LoadedSunSystems().find(id);
        return it == root->LoadedSunSystems().end() ? nullptr : it->second.get();
    }
    int Instances(const std::string& id) const {
        // Searches the world rather than the cache's map, so a copy that was made but not cached,
        // or dropped from the cache and left alive, is counted too.
        int n = 0;
        for (SunSystem* s : Object::FindObjectsOfType<SunSystem>(true)) n += s->SunSystemID() == id;
        return n;
    }
    int Triggers(const std::string& name) const {
        // The history is not cleared between checks, so the result is a running total; compare it
        // with an earlier count where triggers may have come before.
        const auto& history = loadBar->animator->triggerHistory();
        return int(std::count(history.begin(), history.end(), name));
    }

    GameHandler* root = nullptr;
    UI::UILoadProgress* loadBar = nullptr;
};

using Ids = std::deque<std::string>;

TEST_F(SunSystemCache, FourSystemsThenTheGalaxyDestroysTheEarliestThreeSecondsLater) {
    for (int i = 1; i <= 4; ++i) {
        const int frames = Activate(i);
        // The tolerance of 0.1 s leaves about three frames either side of the expected 15.
        EXPECT_NEAR(float(frames) / 30.0f, 0.5f, 0.1f) << "half a second of real time before the system is made";
    }
    EXPECT_EQ(Order(), (Ids{"S1", "S2", "S3", "S4"}));
    EXPECT_EQ(root->CurrentSunSystem(), Cached("S4"));
    EXPECT_EQ(Triggers("Show"), 4);

    // A cached system is current within the call: no wait, no load bar, and it keeps its place.
    bool done = false;
    root->ActivateSunSystem(Template(2), true, false, true, [&done] { done = true; });
    // No frame is stepped between the request and these checks, which is what proves that the
    // switch happens within the call.
    EXPECT_TRUE(done);
    EXPECT_EQ(root->CurrentSunSystem(), Cached("S2"));
    EXPECT_EQ(Triggers("Show"), 4);
    EXPECT_EQ(Order(), (Ids{"S1", "S2", "S3", "S4"}));

    // The Ref turns empty when the system is destroyed, so the eviction can be observed without
    // touching a dead object through a raw pointer.
    Ref<SunSystem> first(Cached("S1"));
    root->ChangeState<StateSunSelect>();
    // The two advances bracket the three-second mark: 2.9 s is just short of it and 3.1 s in total
    // just past it.
    world.AdvanceSeconds(2.9f);
    EXPECT_TRUE(first.get()) << "three seconds of game time first";
    world.AdvanceSeconds(0.2f);
    EXPECT_FALSE(first.get());
    EXPECT_EQ(Order(), (Ids{"S2", "S3", "S4"}));
    EXPECT_EQ(root->LoadedSunSystems().size(), 3u);

    // Three cached: entering the galaxy view again destroys nothing.
    root->ChangeState<StateGameTitle>();
    root->ChangeState<StateSunSelect>();
    // Four seconds outlast the eviction's wait, so an eviction wrongly started with three cached
    // would show in the order.
    world.AdvanceSeconds(4.0f);
    EXPECT_EQ(Order(), (Ids{"S2", "S3", "S4"}));
}

TEST_F(SunSystemCache, EveryRequestForTheGalaxyStartsAnEvictionAlsoWhenItIsCurrent) {
    for (int i = 1; i <= 5; ++i) Activate(i);
    root->ChangeState<StateSunSelect>();
    // The requests come at 0 s and 1 s, so their evictions fall at about 3 s and 4 s, both inside
    // the 4.5 s advanced. Five cached become four without S1, then three without S2.
    world.AdvanceSeconds(1.0f);
    root->ChangeState<StateSunSelect>();
    world.AdvanceSeconds(3.5f);
    EXPECT_EQ(Order(), (Ids{"S3", "S4", "S5"})) << "two routines within three seconds evict two";
    EXPECT_EQ(Instances("S1") + Instances("S2"), 0);
}

TEST_F(SunSystemCache, TheLoadWaitsRealTimeAndTheEvictionGameTime) {
    for (int i = 1; i <= 3; ++i) Activate(i);
    // Set after the first three loads, so that just the fourth runs with game time stopped.
    Time::SetTimeScale(0.0f);
    const int frames = Activate(4);
    EXPECT_NEAR(float(frames) / 30.0f, 0.5f, 0.1f) << "the wait passes with the game paused";
    root->ChangeState<StateSunSelect>();
    // Frames go by but no game time does, so the eviction stays pending. The 3.1 s after the scale
    // is back at 1 are then its whole wait.
    world.AdvanceSeconds(5.0f);
    EXPECT_EQ(Order().size(), 4u) << "a paused game evicts nothing";
    Time::SetTimeScale(1.0f);
    world.AdvanceSeconds(3.1f);
    EXPECT_EQ(Order(), (Ids{"S2", "S3", "S4"}));
}

TEST_F(SunSystemCache, ALoadAlwaysEndsByHidingTheLoadBar) {
    // Taken as a baseline because the bar may already have been told to hide while the fixture was
    // set up.
    const int hidden = Triggers("Hide");
    Activate(1, false);
    EXPECT_EQ(Triggers("Show"), 0);
    EXPECT_EQ(Triggers("Hide"), hidden + 1) << "told to hide though it was never shown";
    Activate(2, true);
    EXPECT_EQ(Triggers("Show"), 1);
    EXPECT_EQ(Triggers("Hide"), hidden + 2);
    EXPECT_EQ(world.logs().Count("show load progress"), 1);
    // A system without planets reports its whole progress at once.
    for (const auto& dot : loadBar->loadDots) EXPECT_EQ(dot->color, Color(1, 1, 1, 1));
}

TEST_F(SunSystemCache, TheSystemInUseIsNotEvictedTheNextEarliestIs) {
    for (int i = 1; i <= 4; ++i) Activate(i);
    root->ChangeState<StateSunSelect>();
    world.AdvanceSeconds(1.0f);
    // The player goes back into the earliest system before the eviction comes.
    root->ActivateSunSystem(Template(1), true, false, true, {});
    Ref<SunSystem> inUse(Cached("S1"));
    // That makes 3.5 s since the galaxy was requested. The eviction passes over S1 and takes S2,
    // leaving S1, S3 and S4.
    world.AdvanceSeconds(2.5f);
    EXPECT_TRUE(inUse.get());
    EXPECT_EQ(root->CurrentSunSystem(), inUse.get());
    EXPECT_EQ(Order(), (Ids{"S1", "S3", "S4"}));
}

TEST_F(SunSystemCache, ASecondRequestForASystemStillLoadingWaitsForItsInstance) {
    std::vector<std::string> done;
    root->ActivateSunSystem(Template(1), true, false, true, [&] { done.push_back("first"); });
    // One frame puts the first load under way, far short of the half second after which the system
    // is made.
    world.Step();
    root->ActivateSunSystem(Template(1), true, false, true, [&] { done.push_back("second"); });
    // Long enough for three waits of half a second, so a separate second load would have finished
    // as well and shown up as another instance.
    world.AdvanceSeconds(1.5f);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Instances("S1"), 1) << "one instance, none left over";
    EXPECT_EQ(Order(), (Ids{"S1"}));
    EXPECT_EQ(root->CurrentSunSystem(), Cached("S1"));
    EXPECT_EQ(Triggers("Show"), 1);
}

TEST_F(SunSystemCache, InTheGalaxyTheSystemsLeftBehindFreeTheirSamplesAndPlayThemAgainFromTheirFiles) {
    // Every system plays a looping sample of its own, as a planet's music does.
    for (int i = 1; i <= 4; ++i) {
        const std::string id = "S" + std::to_string(i);
        // The files from SetUp are replaced before the first Template call of this test, so the
        // prefabs loaded are the ones with an audio source. A sample lasts 4800 / 48000 = 0.1 s
        // and therefore has to loop to be still sounding later.
        world.WriteContent("systems/" + id + ".wav", MonoWav(4800, 8192));
        world.WriteContent("systems/" + id + ".prefab.json", R"({"objects": [{"id": 1, "name": ")" + id +
                                                                  R"(", "components": [
            {"type": "UniqueId", "id": 2, "uniqueId": ")" + id + R"("}, {"type": "Zephyn.SunSystem", "id": 3},
            {"type": "Engine.AudioSource", "id": 4, "loop": true, "clip": "systems/)" + id + R"(.wav"}]}]})");
    }
    for (int i = 1; i <= 4; ++i) Activate(i);
    world.AdvanceSeconds(0.5f);
    auto clip = [](int i) { return Assets::Load<AudioClip>("systems/S" + std::to_string(i) + ".wav"); };
    // Goes through the cache without a null check, so ask just for systems that are cached; S1 no
    // longer qualifies once it is evicted.
    auto source = [this](int i) { return Cached("S" + std::to_string(i))->gameObject()->GetComponent<AudioSource>(); };
    for (int i = 1; i <= 4; ++i) {
        ASSERT_NE(clip(i), nullptr);
        EXPECT_TRUE(clip(i)->IsDataLoaded()) << "S" << i << " was played";
    }
    ASSERT_TRUE(source(4)->isPlaying());

    root->ChangeState<StateSunSelect>();
    // Covers the three-second wait for the eviction and leaves time for the samples to be freed
    // afterwards.
    world.AdvanceSeconds(5.0f);
    EXPECT_EQ(Order(), (Ids{"S2", "S3", "S4"}));
    EXPECT_FALSE(clip(1)->IsDataLoaded()) << "the evicted system's sample is freed";
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(clip(i)->IsDataLoaded()) << "S" << i << " is silent in the galaxy";
    // The clips themselves stay loaded: a system entered again plays its sample from its file.
    EXPECT_EQ(clip(1)->samples(), 4800);
    Activate(2);
    world.AdvanceSeconds(0.5f);
    ASSERT_TRUE(source(2)->isPlaying());
    ASSERT_TRUE(clip(2)->IsDataLoaded());
    // The file holds 8192 throughout, and 8192 / 32768 = 0.25, so any frame would do. It shows
    // that the data read back from the file is the right one and not merely present.
    EXPECT_FLOAT_EQ(clip(2)->data()->Sample(100, 0), 0.25f);

    // A sample that sounds stays through an unload; the silent ones stay out.
    Assets::UnloadUnusedAssets();
    world.AdvanceSeconds(0.5f);
    EXPECT_TRUE(source(2)->isPlaying());
    EXPECT_TRUE(clip(2)->IsDataLoaded());
    EXPECT_FALSE(clip(3)->IsDataLoaded());
}

}  // namespace
