// The start-up scene: the video, the held loads of the game scenes and their activation in order,
// the root's start-up order, the loading sound's fade and the start-up scene's own unload.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Physics.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "flow/GameHandler.h"
#include "flow/Preloader.h"
#include "flow/RawVideoRenderer.h"
#include "flow/states/StateGameTitle.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "ui/UILoadingPanel.h"
#include "world/GalaxyObject.h"

using namespace Engine;
using Zephyn::Preloader;

namespace {

// The tests take presence in the list of loaded scenes as the sign that a scene is live, or still
// there after an unload.
bool Loaded(const std::string& scene) { return Scenes::FindLoaded(scene) != nullptr; }

// What the start-up looks like frame by frame, as one list of events in the order they happen.
class Trace {
public:
    // Keeps a reference, so the world must outlive the trace.
    explicit Trace(Testing::TestWorld& world) : _world(world) {}

    // Each watch fires once, and its condition is not called again afterwards, so a condition may
    // record values as it succeeds. Events of the same frame are listed in the order their watches
    // were added.
    void Watch(std::string event, std::function<bool()> happened) { _watches.push_back({std::move(event), std::move(happened), false}); }
    // Replaces the earlier list. The prefix is what gets recorded, so a changing tail such as the
    // amount of RAM does not affect the comparison.
    void WatchLogs(std::vector<std::string> prefixes) { _prefixes = std::move(prefixes); }

    // One frame, then every event that happened in it; log lines first, as they were written.
    void Step() {
        _world.Step(1.0f / 30.0f);
        const auto& entries = _world.logs().Entries();
        // The position carries over between frames, so each line is examined once, and the first
        // step also picks up lines written before it. Unlike a watch, a log event is recorded
        // every time it occurs.
        for (; _logsSeen < entries.size(); ++_logsSeen)
            for (const std::string& prefix : _prefixes)
                if (entries[_logsSeen].message.starts_with(prefix)) events.push_back(prefix);
        for (Watched& w : _watches)
            if (!w.seen && w.happened()) {
                w.seen = true;
                events.push_back(w.event);
                // Filled for watches alone. Looking up a log event or one that has not happened
                // would insert 0, so callers first compare the event list.
                frameOf[w.event] = Time::frameCount();
            }
    }
    void StepUntil(const std::function<bool()>& done, int maxFrames) {
        // The condition is tested before each frame, so nothing is stepped if it already holds,
        // and a condition with side effects also samples the state left by the previous frame.
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
    }

    std::vector<std::string> events;
    std::map<std::string, int> frameOf;

private:
    struct Watched {
        std::string event;
        std::function<bool()> happened;
        bool seen;
    };
    Testing::TestWorld& _world;
    std::vector<Watched> _watches;
    std::vector<std::string> _prefixes;
    size_t _logsSeen = 0;
};

// Plays the real content from its build list to the end of the start-up scene, then checks order,
// timing, the volume's fade and what is left standing.
TEST(StartupScene, TheDemoPackStartsOnTheTitleInOneOrder) {
    Heddlow::SaveGameHandler::ClearCache();
    Testing::TestWorld world;
    Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    ASSERT_TRUE(SceneManager::LoadBuildList("build.json"));
    SceneManager::LoadScene(0);

    // The Preloader and its parts disappear when the start-up scene unloads, while the conditions
    // below keep looking at them. Refs turn null at that point, so each use can test for it.
    Ref<Preloader> preloader(Object::FindObjectOfType<Preloader>());
    ASSERT_TRUE(preloader.get());
    EXPECT_EQ(Application::targetFrameRate(), 30);
    Ref<VideoPlayer> video(preloader->videoPlayer.get());
    Ref<Image> background(preloader->backgroundImage.get());
    Ref<AudioSource> sound(preloader->loadingAudioSource.get());
    Ref<AudioListener> listener(preloader->preloadListener.get());
    // Fatal, since the checks that follow depend on all four parts being authored in the content.
    ASSERT_TRUE(video.get() && background.get() && sound.get() && listener.get());
    EXPECT_FALSE(preloader->loadingPanel->gameObject()->activeSelf()) << "the loading panel waits for the video";

    // Where the video stood when the background turned black, and the sound's volume each frame
    // of the fade.
    double blackAt = -1;
    // Black counts as the change only after the video's own colour has been seen, so a background
    // that begins black is not mistaken for it.
    bool videoColourShown = false;
    std::vector<float> fade;
    Trace trace(world);
    trace.Watch("video playing", [&] { return video.get() && video->isPlaying(); });
    trace.Watch("background black", [&] {
        if (!background.get()) return false;
        if (background->color == preloader->videoBackgroundColor) videoColourShown = true;
        if (!videoColourShown || !(background->color == Color(0, 0, 0, 1))) return false;
        // Read in the frame the colour changes, before the video moves on.
        blackAt = video->time();
        return true;
    });
    trace.Watch("loading", [&] { return preloader.get() && preloader->Loading(); });
    for (const char* scene : {"Outro", "IntroScene", "Main"})
        trace.Watch(std::string(scene) + " active", [scene] { return Loaded(scene); });
    trace.Watch("game scene active", [] { return SceneManager::GetActiveScene().name() == "Main"; });
    trace.Watch("listener removed", [&] { return !listener.get(); });
    trace.Watch("start-up scene unloaded", [] { return !Loaded("Startup"); });
    trace.WatchLogs({"#UI# Setting UI to: ", "Available RAM: ", "#StateMachineBase#change state Zephyn.StateGameTitle"});

    std::vector<std::string> loadsBegun;
    // Serves both as the stop condition and as a probe run before every frame: it copies the load
    // order the first time loading is seen, and collects one volume per frame from the end of
    // loading until the scene is gone.
    trace.StepUntil([&] {
        if (loadsBegun.empty() && preloader.get() && preloader->Loading())
            for (const auto& op : preloader->Operations()) loadsBegun.push_back(op.GetSceneInfo().name);
        if (preloader.get() && preloader->LoadDone() && sound.get()) fade.push_back(sound->volume);
        return !Loaded("Startup");
    }, 400);

    // The whole list must match, so a log event written twice fails too. Within one frame log
    // lines come ahead of watches, which matters when reading this order.
    EXPECT_EQ(trace.events, (std::vector<std::string>{
                                "video playing", "background black", "loading", "Outro active", "IntroScene active",
                                "#UI# Setting UI to: ", "Main active", "Available RAM: ",
                                "#StateMachineBase#change state Zephyn.StateGameTitle", "game scene active",
                                "listener removed", "start-up scene unloaded"}));
    EXPECT_GT(blackAt, Preloader::BlackBackgroundAfterSeconds);
    // The margin of 0.05 s is one and a half frames at 30 frames a second, so the change has to
    // come in the first frames past the limit.
    EXPECT_LT(blackAt, Preloader::BlackBackgroundAfterSeconds + 0.05);
    EXPECT_EQ(loadsBegun, (std::vector<std::string>{"Outro", "IntroScene", "Main"})) << "the last entry first";
    // The event list cannot show this: two scenes going live in one frame would still be listed in
    // the order of their watches. The strict comparison of frame numbers rules that out.
    EXPECT_LT(trace.frameOf["Outro active"], trace.frameOf["IntroScene active"]) << "one scene at a time";
    EXPECT_LT(trace.frameOf["IntroScene active"], trace.frameOf["Main active"]);

    // Once every scene is live the sound falls by the frame time from 1 to 0 over one second,
    // and the scene goes in the frame it reaches 0.
    ASSERT_GE(fade.size(), 28u);
    EXPECT_EQ(fade.front(), 1.0f) << "full volume in the frame the last scene went live";
    for (size_t i = 1; i < fade.size(); ++i) EXPECT_NEAR(fade[i - 1] - fade[i], 1.0f / 30.0f, 1e-4f) << i;
    // A tolerance of 0.05 s lets 29 to 31 frames pass between the two events.
    EXPECT_NEAR(float(trace.frameOf["start-up scene unloaded"] - trace.frameOf["listener removed"]) / 30.0f, 1.0f, 0.05f);

    // The managers of the start-up scene and the root survive its unload.
    ASSERT_TRUE(Zephyn::GameHandler::UnsafeInstance());
    EXPECT_TRUE(Zephyn::GameHandler::UnsafeInstance()->GetCurrentState()->IsA<Zephyn::StateGameTitle>());
    EXPECT_TRUE(Zephyn::ProgressHandler::Instance());
    EXPECT_FALSE(Application::runInBackground());
    EXPECT_FALSE(Physics::autoSimulation());
    EXPECT_FALSE(Physics::autoSyncTransforms());
    // The pack starts without a complaint, its main galaxy selected.
    std::vector<std::string> complaints = world.logs().Messages(LogType::Warning);
    // Warnings and errors are joined into one list and each is reported as its own failure without
    // stopping, so a single run shows them all.
    for (const std::string& error : world.logs().Messages(LogType::Error)) complaints.push_back(error);
    for (const std::string& complaint : complaints) ADD_FAILURE() << complaint;
    ASSERT_NE(Zephyn::GameHandler::UnsafeInstance()->CurrentGalaxy(), nullptr);
    EXPECT_EQ(Zephyn::GameHandler::UnsafeInstance()->CurrentGalaxy()->galaxyName, "Main");
}

// A start-up scene of the test's own over small scenes; each scene is one object of its name.
struct PreloadRun {
    using SceneType = Preloader::SceneType;
    // The cache is cleared at both ends because an intro registered as completed in one case would
    // otherwise make the next one skip its intro.
    PreloadRun() { Heddlow::SaveGameHandler::ClearCache(); }
    ~PreloadRun() { Heddlow::SaveGameHandler::ClearCache(); }
    struct Entry {
        std::string name;
        SceneType type;
    };

    // Writes the scenes and the start-up scene and loads it. clipSeconds: the video's length.
    void Boot(const std::vector<Entry>& scenes, double clipSeconds = 1.0) {
        std::string list;
        // The start-up scene comes first, so LoadScene(0) finds it; the entries' scenes follow in
        // authored order.
        std::vector<std::string> build{"scenes/S0.scene.json"};
        for (const Entry& e : scenes) {
            if (!list.empty()) list += ",";
            list += R"({"name": ")" + e.name + R"(", "sceneType": )" + std::to_string(int(e.type)) + "}";
            // Skips the file and the build entry but comes after the name was added to the
            // Preloader's list, so the Preloader asks for a scene the loader does not know.
            if (e.name == "Missing") continue;
            world.WriteContent("scenes/" + e.name + ".scene.json", R"({"objects": [{"id": 1, "name": ")" + e.name + R"("}]})");
            build.push_back("scenes/" + e.name + ".scene.json");
        }
        world.WriteContent("video/Clip.asset.json",
                           R"({"type": "Engine.VideoClip", "duration": )" + std::to_string(clipSeconds) + "}");
        // The ref numbers point to the component ids in the same object. Neither video nor sound
        // plays on awake, which leaves their start to the Preloader. The background colour is
        // compared exactly by a later test, so the two have to change together.
        world.WriteContent("scenes/S0.scene.json", R"({"objects": [
            {"id": 1, "name": "Preloader", "components": [
              {"type": "Engine.VideoPlayer", "id": 2, "playOnAwake": false, "clip": "video/Clip.asset.json"},
              {"type": "Engine.AudioSource", "id": 3, "playOnAwake": false, "loop": true},
              {"type": "Engine.AudioListener", "id": 4},
              {"type": "Engine.Image", "id": 5},
              {"type": "Zephyn.Preloader", "id": 6, "videoPlayer": {"ref": 2}, "loadingAudioSource": {"ref": 3},
               "preloadListener": {"ref": 4}, "backgroundImage": {"ref": 5}, "videoBackgroundColor": [0.2, 0.1, 0.3, 1],
               "scenes": [)" + list + R"(]}]}]})");
        world.SetBuildList(build);
        SceneManager::LoadScene(0);
        preloader = Object::FindObjectOfType<Preloader>();
    }

    // Steps until loading is done (or a time-out), noting the frame at which each scene went live.
    void Run(const std::vector<Entry>& scenes, int maxFrames = 300) {
        // Also ends if the Preloader has gone with its scene. It stops at LoadDone, before the
        // fade has run, so callers can still query the Preloader.
        for (int frame = 0; frame < maxFrames && preloader.get() && !preloader->LoadDone(); ++frame) {
            // Sampled before the frame is stepped and kept from the first time the list is not
            // empty. With no scenes it stays empty.
            if (preloader->Loading() && loadsBegun.empty())
                for (const auto& op : preloader->Operations()) loadsBegun.push_back(op.GetSceneInfo().name);
            world.Step();
            // Scenes that went live in one frame would be noted in authored order, so the order of
            // activated is meaningful together with OneAtATime.
            for (const Entry& e : scenes)
                if (Loaded(e.name) && !activeAt.count(e.name)) {
                    activeAt[e.name] = Time::frameCount();
                    activated.push_back(e.name);
                }
        }
    }
    // Whether no two scenes went live in the same frame.
    bool OneAtATime() const {
        std::vector<int> frames;
        for (const auto& [name, frame] : activeAt) frames.push_back(frame);
        // Sorting puts equal frames side by side: 12, 10, 12 becomes 10, 12, 12 and yields false.
        // No scenes or a single one yields true.
        std::sort(frames.begin(), frames.end());
        return std::adjacent_find(frames.begin(), frames.end()) == frames.end();
    }

    Testing::TestWorld world;
    Ref<Preloader> preloader;
    std::vector<std::string> loadsBegun;
    std::vector<std::string> activated;
    std::map<std::string, int> activeAt;
};

// The expected loads are the authored list read backwards, less what is skipped: A, I, B gives B,
// I, A, and just B, A once the intro is completed. The same list must describe both the loads
// begun and the scenes going live.
TEST(Preloading, ScenesLoadLastFirstAndGoLiveOneAtATimeTheIntroOnlyUntilItIsDone) {
    using SceneType = PreloadRun::SceneType;
    const PreloadRun::Entry A{"A", SceneType::Main}, B{"B", SceneType::Main}, C{"C", SceneType::Outro},
        I{"I", SceneType::Intro}, missing{"Missing", SceneType::Main};
    using Names = std::vector<std::string>;
    struct Case {
        const char* label;
        std::vector<PreloadRun::Entry> scenes;
        bool introCompleted;
        Names loads;
    } cases[] = {
        {"three scenes", {A, B, C}, false, {"C", "B", "A"}},
        {"an intro before it was played", {A, I, B}, false, {"B", "I", "A"}},
        {"an intro once it was played", {A, I, B}, true, {"B", "A"}},
        {"no scenes", {}, false, {}},
        // The loader reports a name it does not know and answers a failed load that never gets
        // to the held state: the start goes on without it.
        {"a scene the loader does not know", {A, missing, B}, false, {"B", "A"}},
    };
    for (const Case& c : cases) {
        PreloadRun run;
        // Created before Boot, so the progress, including a completed intro, is there when the
        // Preloader chooses its scenes.
        Ref<Zephyn::ProgressHandler> progress(run.world.Create("Progress")->AddComponent<Zephyn::ProgressHandler>());
        if (c.introCompleted) progress->RegisterCompletedIntro();
        run.Boot(c.scenes);
        ASSERT_TRUE(run.preloader.get()) << c.label;
        run.Run(c.scenes);
        EXPECT_TRUE(run.preloader->LoadDone()) << c.label;
        EXPECT_EQ(run.loadsBegun, c.loads) << c.label;
        EXPECT_EQ(run.activated, c.loads) << c.label << ": live in the order the loads began";
        EXPECT_TRUE(run.OneAtATime()) << c.label;
        // Loaded() would not notice a second copy of a scene, so the copies are counted by name
        // over all scenes.
        const std::vector<SceneData*> scenes = Scenes::All();
        for (const Names::value_type& name : c.loads)
            EXPECT_EQ(std::count_if(scenes.begin(), scenes.end(), [&](SceneData* s) { return s->name == name; }), 1)
                << c.label << ": " << name << " loaded once, whichever way the video's end was seen";
        // Compares label pointers, not text: c refers into the same array, so they match in the
        // fifth row alone. That row expects one report of the missing scene and the others none.
        EXPECT_EQ(run.world.logs().CountContaining("\"Missing\" cannot be loaded"), c.label == cases[4].label ? 1 : 0) << c.label;

        // A second of fading, then the start-up scene unloads itself; the game scenes stay.
        run.world.AdvanceSeconds(1.05f);
        // The fade takes one second, so 1.05 s leaves a small margin for the unload.
        EXPECT_FALSE(Loaded("S0")) << c.label;
        for (const Names::value_type& name : c.loads) EXPECT_TRUE(Loaded(name)) << c.label;
    }
}

// Plays two clip lengths without any scenes to load, so the background's colour depends on the
// video alone.
TEST(Preloading, TheBackgroundTurnsBlackOnlyWhileTheVideoPlaysPastItsLogo) {
    for (double clip : {1.0, 3.0}) {
        PreloadRun run;
        run.Boot({}, clip);
        Ref<Image> background(run.preloader->backgroundImage.get());
        // The same numbers as the colour written by Boot, since the comparison below is exact.
        const Color videoColor(0.2f, 0.1f, 0.3f, 1);
        bool sawVideoColor = false, sawBlack = false;
        double blackAt = -1;
        // Watches just the video phase; once loading begins the background's colour is no longer
        // part of this check.
        while (!run.preloader->Loading()) {
            run.world.Step();
            sawVideoColor |= background->color == videoColor;
            // Takes the first black frame alone and reads the video's time at once, so a later
            // frame cannot overwrite it.
            if (!sawBlack && background->color == Color(0, 0, 0, 1)) {
                sawBlack = true;
                blackAt = run.preloader->videoPlayer->time();
            }
        }
        EXPECT_TRUE(sawVideoColor) << clip;
        // The expectation follows from the constant itself: a clip that is not longer than the
        // limit ends before the change is due.
        EXPECT_EQ(sawBlack, clip > Preloader::BlackBackgroundAfterSeconds) << clip;
        if (sawBlack) {
            EXPECT_GT(blackAt, Preloader::BlackBackgroundAfterSeconds);
        } else {
            EXPECT_EQ(background->color, videoColor) << "a short video keeps its colour until loading begins";
        }
    }
}

TEST(StartupPanels, TheVideoImageShowsFromTheEleventhFrameAfterPlaybackStarts) {
    Testing::TestWorld world;
    GameObject* go = world.Create("Video");
    auto* image = go->AddComponent<RawImage>();
    auto* renderer = go->AddComponent<Zephyn::RawVideoRenderer>();
    EXPECT_FALSE(image->enabled()) << "hidden from the start";
    // The value before playback has begun, when no frame number is known yet.
    EXPECT_EQ(renderer->VideoReadyFrame(), -1);
    // Frames that pass before OnPlay must not count towards the wait.
    world.StepFrames(5);
    EXPECT_FALSE(image->enabled()) << "nothing shows before playback";
    renderer->OnPlay();
    const int started = Time::frameCount();
    while (!image->enabled() && Time::frameCount() < started + 20) world.Step();
    // The image stays hidden for ten frames after the start: with playback begun in frame 5 it
    // appears in frame 16. The loop's limit of 20 frames makes an image that never shows fail here
    // instead of hanging.
    EXPECT_EQ(Time::frameCount(), started + 11);
    // Preparing again hides an image that was already showing, so the next playback begins hidden.
    renderer->Prepare();
    EXPECT_FALSE(image->enabled());
}

TEST(StartupPanels, TheLoadingPanelShowsItsLocalisedTextAndHides) {
    Testing::TestWorld world;
    // Written before the panel is shown, because Show is what puts the text in place.
    world.WriteContent("localization/UI.json", R"({"Loading": {"en": "Loading the galaxy"}})");
    GameObject* go = world.Create("Loading");
    // Starts inactive so that the activeSelf check after Show proves the panel switched itself on.
    go->SetActive(false);
    auto* panel = go->AddComponent<Zephyn::UILoadingPanel>();
    // The table's name and the key within it, matching the file written above.
    panel->loadingText = {"UI", "Loading"};
    panel->loadText = go->AddComponent<Text>();
    panel->loadingAnimator = go->AddComponent<Animator>();
    panel->Show();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(panel->loadText->text(), "Loading the galaxy");
    panel->Hide();
    EXPECT_FALSE(go->activeSelf());
    // The history must match in full, so each trigger fires once and in this order, even though
    // Hide also deactivates the object.
    EXPECT_EQ(panel->loadingAnimator->triggerHistory(), (std::vector<std::string>{"Show", "Hide"}));
}

}  // namespace
