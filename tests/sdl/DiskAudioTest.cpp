// Sound through the windowed run's real device path: the game in a window under Xvfb, its mix
// played by our SDL device into SDL's file-writing driver, the demo pack's first planet reached by
// touch from the start-up scene, its fifth puzzle solved (the planet stays unfinished, so its loops
// go on in the planet view), and the notes of that puzzle's loop found in the written file on the
// samples the musical clock scheduled them for.
//
// The driver writes as fast as it is fed, so the test holds the device between game frames and
// lets it mix exactly up to the game's time after each one: the file's frames follow the game's
// simulated frames, not the wall clock, and a note the clock schedules always reaches the mixer
// before its block is mixed, however slowly this machine draws a frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "EarlierRun.h"
#include "PuzzleSource.h"
#include "Solver.h"
#include "WindowShot.h"
#include "audio/AudioManager.h"
#include "audio/Metronome.h"
#include "audio/MultiSamplePlayer.h"
#include "audio/PuzzleAudioController.h"
#include "audio/PuzzleAudioPlayerBase.h"
#include "audio/SamplePlayer.h"
#include "audio/Sampler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/internal/AudioDriver.h"
#include "engine/audio/internal/AudioRuntimeInternal.h"
#include "engine/audio/internal/MixerCore.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzleSolutionObject.h"
#include "ui/UIGameTitlePointer.h"
#include "ui/ZephynUIButton.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

using namespace Engine;
using Zephyn::AudioSystem::Metronome;
using Zephyn::AudioSystem::Sampler;

namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr const char* kFirstPlanet = "Tinewood";

std::string TempFile(const std::string& name) {
    const char* dir = std::getenv("ZEPHYN_TEST_TMP");
    std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    return (base / name).string();
}

// Interleaved frames of the raw file in the device's own format, each frame summed to one channel.
std::vector<float> ReadMono(const std::string& path, uint16_t format, int channels) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> mono;
    if (channels <= 0) return mono;
    if (format == AUDIO_F32SYS) {
        const size_t frames = bytes.size() / (sizeof(float) * size_t(channels));
        mono.resize(frames);
        std::vector<float> frame(static_cast<size_t>(channels));
        for (size_t i = 0; i < frames; ++i) {
            std::memcpy(frame.data(), bytes.data() + i * frame.size() * sizeof(float), frame.size() * sizeof(float));
            for (float v : frame) mono[i] += v;
        }
    } else if (format == AUDIO_S16SYS) {
        const size_t frames = bytes.size() / (sizeof(int16_t) * size_t(channels));
        mono.resize(frames);
        std::vector<int16_t> frame(static_cast<size_t>(channels));
        for (size_t i = 0; i < frames; ++i) {
            std::memcpy(frame.data(), bytes.data() + i * frame.size() * sizeof(int16_t), frame.size() * sizeof(int16_t));
            for (int16_t v : frame) mono[i] += float(v) / 32768.0f;
        }
    }
    return mono;
}

// The first frames of a clip's sound, one channel, at the output rate (nearest frame when the
// clip's own rate differs); lead is set to the output frames of silence the clip starts with.
std::vector<float> ClipHead(AudioClip* clip, int outputRate, size_t frames, int64_t& lead) {
    std::vector<float> data(size_t(clip->samples()) * size_t(std::max(1, clip->channels())));
    std::vector<float> all, head;
    if (!clip->GetData(data, 0) || clip->channels() <= 0) return head;
    const size_t channels = size_t(clip->channels());
    const double step = double(clip->frequency()) / double(outputRate);
    for (size_t i = 0;; ++i) {
        const size_t at = size_t(double(i) * step);
        if ((at + 1) * channels > data.size()) break;
        float sum = 0.0f;
        for (size_t c = 0; c < channels; ++c) sum += data[at * channels + c];
        all.push_back(sum);
    }
    lead = 0;
    while (size_t(lead) < all.size() && std::abs(all[size_t(lead)]) < 1e-6f) ++lead;
    for (size_t i = size_t(lead); i < all.size() && head.size() < frames; ++i) head.push_back(all[i]);
    return head;
}

// The second difference of a signal, with silence before its first frame. The ambiences and the
// drones under the loop are low and steady, and a second difference turns them down by tens of
// decibels against a note's higher partials and the edge its start makes, so the onset stands out.
std::vector<float> Curvature(const std::vector<float>& signal) {
    std::vector<float> out(signal.size());
    float before = 0.0f, beforeThat = 0.0f;
    for (size_t i = 0; i < signal.size(); ++i) {
        out[i] = signal[i] - 2.0f * before + beforeThat;
        beforeThat = before;
        before = signal[i];
    }
    return out;
}

// Where head starts in mix, searched within reach frames either side of expected: the offset of
// the best normalised match of the head with as many frames of quiet before it. A plucked note's
// sound matches itself a period later almost as well as at its start, so it is the quiet before
// the start that pins the onset. Whatever else sounds there fills that quiet too and can tip the
// match a period or two late, so callers pass both signals through Curvature first.
int64_t FindOnset(const std::vector<float>& mix, const std::vector<float>& head, int64_t expected, int64_t reach) {
    int64_t best = -1;
    double bestScore = -1.0;
    const int64_t quiet = int64_t(head.size());
    for (int64_t at = std::max<int64_t>(quiet, expected - reach); at <= expected + reach; ++at) {
        if (at + int64_t(head.size()) > int64_t(mix.size())) break;
        double dot = 0.0, energy = 0.0;
        for (int64_t i = -quiet; i < 0; ++i) energy += double(mix[size_t(at + i)]) * mix[size_t(at + i)];
        for (size_t i = 0; i < head.size(); ++i) {
            const double x = mix[size_t(at) + i];
            dot += x * head[i];
            energy += x * x;
        }
        const double score = energy > 0.0 ? dot / std::sqrt(energy) : 0.0;
        if (score > bestScore) {
            bestScore = score;
            best = at;
        }
    }
    return best;
}

// Holds the device between frames (SDL runs no callback while its device is locked) and lets it
// mix up to a time of the audio clock.
class DevicePace {
public:
    explicit DevicePace(uint32_t device) : _device(device) { SDL_LockAudioDevice(_device); }
    ~DevicePace() { Release(); }
    DevicePace(const DevicePace&) = delete;
    DevicePace& operator=(const DevicePace&) = delete;

    // False when the device stopped mixing before the clock got there.
    bool PlayUntil(double seconds) {
        if (!_held) return false;
        SDL_UnlockAudioDevice(_device);
        double last = AudioRuntime::dspTime();
        auto since = std::chrono::steady_clock::now();
        bool reached = true;
        while (AudioRuntime::dspTime() < seconds) {
            std::this_thread::yield();
            // Only a guard against a dead audio thread; no timing is asserted on the wall clock.
            const double now = AudioRuntime::dspTime();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(20)) {
                reached = false;
                break;
            }
        }
        SDL_LockAudioDevice(_device);
        overshoot = std::max(overshoot, AudioRuntime::dspTime() - seconds);
        return reached;
    }
    void Release() {
        if (_held) SDL_UnlockAudioDevice(_device);
        _held = false;
    }

    // The most the device mixed past the time it was let go to, in seconds (up to a block).
    double overshoot = 0.0;

private:
    uint32_t _device;
    bool _held = true;
};

// A note of the solved puzzle as the game scheduled it: the audio-clock time its tick gave it and
// the sample it plays.
struct ScheduledNote {
    double time = 0.0;
    Ref<AudioClip> clip;
};

class DiskAudioRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        // The game's random picks (note volumes, clip takes, start points of ambiences) are drawn
        // from one seed, so a failing run can be played again exactly.
        const char* seedText = std::getenv("ZEPHYN_TEST_SEED");
        const int seed = seedText ? std::atoi(seedText) : 3236;
        Random::InitState(seed);
        std::printf("[ disk audio ] random seed %d (ZEPHYN_TEST_SEED sets another)\n", seed);
        Heddlow::SaveGameHandler::ClearCache();
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        QualitySettings::LoadLevels("render/QualitySettings.asset.json");
        for (const PuzzleTools::PlanetSource& p : Sources())
            if (p.name == kFirstPlanet) planet = &p;
        ASSERT_NE(planet, nullptr);
        ASSERT_GE(planet->puzzles.size(), 6u);
        path = TempFile("disk-audio-run.raw");
        std::filesystem::remove(path);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        // The driver's own pause between blocks is left as it is: about a block's time, so even a
        // starved game thread cannot let the device run ahead faster than real time.
        unsetenv("SDL_DISKAUDIODELAY");
    }
    void TearDown() override {
        pace.reset();
        AudioRuntime::Shutdown();
        Sdl::Shutdown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Heddlow::SaveGameHandler::ClearCache();
        if (!HasFailure()) std::filesystem::remove(path);
    }

    static const std::vector<PuzzleTools::PlanetSource>& Sources() {
        static const std::vector<PuzzleTools::PlanetSource> sources =
            PuzzleTools::ReadPuzzleSources(std::filesystem::path(ZEPHYN_SOURCE_DIR) / "content");
        return sources;
    }

    // A returning player: intro and first play done, the first four puzzles of the planet gold.
    void WriteProgress() {
        ASSERT_NO_FATAL_FAILURE(EarlierRun::Write(world, planet, 4, kDt));
    }

    // From here on the device plays the mix and the frames are paced by it.
    void StartDevice() {
        clockStartFrames = std::llround(AudioRuntime::dspTime() * AudioRuntime::sampleRate());
        auto made = std::make_unique<Sdl::SdlAudioDevice>(512);
        device = made.get();
        ASSERT_TRUE(AudioRuntime::UseDevice(std::move(made))) << SDL_GetError();
        pace = std::make_unique<DevicePace>(device->sdlDevice());
        audioLead = AudioRuntime::dspTime() - Time::unscaledTimeAsDouble();
    }

    // One game frame, then the device mixes up to the game's new time.
    void Frame() {
        ++frame;
        world.Step(kDt);
        CollectNotes();
        if (recording) QuietOthers();
        if (pace && !pace->PlayUntil(Time::unscaledTimeAsDouble() + audioLead)) {
            stalled = true;
            pace.reset();
        }
    }
    void Advance(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) Frame();
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    Zephyn::GameHandler* Root() const { return Zephyn::GameHandler::UnsafeInstance(); }
    std::string Current() const {
        const auto* root = Root();
        const auto* state = root ? root->GetCurrentState() : nullptr;
        return state ? state->GetTypeName() : "none";
    }
    bool WaitForState(const std::string& type, float seconds) {
        return StepUntil([&] { return Current() == type; }, seconds);
    }
    static Camera* GameCamera() {
        auto* controller = Zephyn::CameraController::Instance();
        return controller ? controller->Camera() : nullptr;
    }
    static Vector2 OnScreen(const Vector3& at) {
        const Vector3 s = GameCamera()->WorldToScreenPoint(at);
        return {s.x, s.y};
    }
    void Tap(Vector2 at) {
        HeadlessInput::TouchDown(0, at);
        Frame();
        HeadlessInput::TouchUp(0, at);
        Frame();
        Frame();
    }
    void Drag(Vector2 from, Vector2 by, int frames = 8) {
        HeadlessInput::TouchDown(0, from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            HeadlessInput::TouchMove(0, from + by * (float(i) / float(frames)));
            Frame();
        }
        HeadlessInput::TouchUp(0, from + by);
        Frame();
    }
    Zephyn::Planet* FirstPlanet() const {
        for (auto* p : Object::FindObjectsOfType<Zephyn::Planet>(false))
            if (p->PlanetID() == planet->planetID) return p;
        return nullptr;
    }
    static float Facing(Zephyn::PuzzleController* puzzle) {
        return Vector3::Dot(puzzle->transform()->up(), GameCamera()->transform()->forward());
    }
    std::string Complaints() {
        std::string out;
        for (const LogEntry& e : world.logs().Entries())
            if (e.type != LogType::Log) out += e.message + "\n";
        return out;
    }

    // Mutes every source whose latest sound goes elsewhere than the solved puzzle's channel; a pool
    // voice that takes one of its notes is heard again from the next frame, long before the note's
    // time. Nothing of the game sets a source's mute, so this is the test's alone.
    void QuietOthers() {
        for (AudioSource* source : Object::FindObjectsOfType<AudioSource>(true))
            source->mute = source->outputAudioMixerGroup.get() != channel;
    }

    // Every voice of the players' pools that took a new note since the last frame; while
    // recording, those on the solved puzzle's channel join the notes with their tick's time.
    void CollectNotes() {
        for (auto* pool : {Zephyn::AudioSystem::SamplePlayer::Instance() ? &Zephyn::AudioSystem::SamplePlayer::Instance()->allSamplers() : nullptr,
                           Zephyn::AudioSystem::MultiSamplePlayer::Instance() ? &Zephyn::AudioSystem::MultiSamplePlayer::Instance()->allSamplers() : nullptr}) {
            if (!pool) continue;
            for (const Ref<Sampler>& ref : *pool) {
                Sampler* sampler = ref.get();
                if (!sampler) continue;
                uint64_t& seen = generations[sampler];
                if (sampler->generation() == seen) continue;
                seen = sampler->generation();
                AudioSource* source = sampler->audioSource();
                if (!recording || !source || source->outputAudioMixerGroup.get() != channel) continue;
                // The loop's notes are sent from its tick, so they carry the time that tick scheduled.
                if (tickFrame != frame) {
                    ++notesOffTheTick;
                    continue;
                }
                notes.push_back({tickTime, source->clip});
                // How far ahead of the mix the note reaches the device: this frame's commit is
                // all the device gets before it mixes on.
                leadTime = std::min(leadTime, tickTime - AudioRuntime::dspTime());
            }
        }
    }

    Testing::TestWorld world;
    const PuzzleTools::PlanetSource* planet = nullptr;
    std::string path;
    Sdl::SdlAudioDevice* device = nullptr;  // owned by the audio runtime
    std::unique_ptr<DevicePace> pace;
    int64_t clockStartFrames = 0;
    double audioLead = 0.0;
    bool stalled = false;
    long frame = 0;

    AudioMixerGroup* channel = nullptr;
    bool recording = false;
    long tickFrame = -1;
    double tickTime = 0.0;
    int notesOffTheTick = 0;
    double leadTime = 1e9;
    std::map<Sampler*, uint64_t> generations;
    std::vector<ScheduledNote> notes;
};

TEST_F(DiskAudioRun, TheSolvedLoopsNotesAreInTheWrittenFileOnTheirScheduledSamples) {
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    const std::string solvedName = planet->puzzles[4].name;
    std::vector<const PuzzleTools::PuzzleSource*> group;
    for (const auto& g : PuzzleTools::PuzzleGroups(*planet))
        if (g.front()->name == solvedName) group = g;
    ASSERT_EQ(group.size(), 1u) << "the fifth puzzle is played alone";
    PuzzleTools::SolverOptions options;
    options.kinds = PuzzleTools::GameKinds();
    const PuzzleTools::SolveResult solution = PuzzleTools::SolveGroup(*planet, group, options);
    ASSERT_TRUE(solution.gold) << solution.error;

    const std::string why = WindowShot::OpenWindow("Zephyn disk audio", 960, 540);
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    ASSERT_EQ(device->sampleRate(), AudioRuntime::sampleRate()) << "the mixer renders at the rate SDL opened";

    // The start-up scene to the title, the galaxy, the first sun and its first planet.
    ASSERT_TRUE(SceneManager::LoadBuildList("build.json"));
    SceneManager::LoadScene(0);
    ASSERT_TRUE(StepUntil([&] { return Current() == "Zephyn.StateGameTitle" && !Scenes::FindLoaded("Startup"); }, 20.0f))
        << Current();
    Advance(1.0f);
    auto* titlePointer = Object::FindObjectOfType<Zephyn::UI::UIGameTitlePointer>(true);
    ASSERT_TRUE(titlePointer && titlePointer->startButtonMain.get());
    titlePointer->startButtonMain->onTapUp();
    ASSERT_TRUE(WaitForState("Zephyn.StateSunSelect", 10.0f)) << Current();
    Advance(4.0f);
    auto* galaxy = Zephyn::GalaxyManager::Instance();
    ASSERT_TRUE(galaxy && !galaxy->suns.empty() && galaxy->suns.front().get());
    Zephyn::SunObject* sun = galaxy->suns.front().get();
    Tap(sun->GetSunScreenPosition());
    ASSERT_TRUE(WaitForState("Zephyn.StateSunInfo", 3.0f)) << Current();
    Advance(1.5f);
    Tap(sun->GetSunScreenPosition());
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetSelect", 10.0f)) << Current();
    Zephyn::Planet* first = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (first = FirstPlanet()) != nullptr; }, 3.0f));
    ASSERT_TRUE(StepUntil([&] {
        Zephyn::SunSystem* system = Root()->CurrentSunSystem();
        return system && !system->GetIsAnimating();
    }, 10.0f));
    Advance(2.0f);
    Tap(OnScreen(first->transform()->position()));
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePlanetInfo", 5.0f)) << Current();
    Advance(1.5f);
    const Vector2 centre(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f);
    Tap(centre);
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleSelect", 5.0f)) << Current();
    Advance(3.0f);

    // The planet turned by drags until the fifth puzzle faces the camera, then tapped.
    Zephyn::PuzzleController* solved = nullptr;
    for (const auto& p : first->Puzzles())
        if (p && p->gameObject()->name() == solvedName) solved = p.get();
    ASSERT_NE(solved, nullptr);
    const Vector2 ways[4] = {{200, 0}, {0, 200}, {-200, 0}, {0, -200}};
    int way = 0;
    for (int i = 0; i < 40 && Facing(solved) > -0.9f; ++i) {
        const float before = Facing(solved);
        Drag(centre - ways[way] * 0.5f, ways[way]);
        Advance(1.0f);
        if (Facing(solved) >= before) way = (way + 1) % 4;
    }
    ASSERT_LT(Facing(solved), -0.5f) << "the fifth puzzle was never turned to the camera";
    Advance(0.5f);
    Tap(OnScreen(solved->GetWorldPositionCenter()));
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleSolving", 5.0f)) << Current() << "\n" << Complaints();
    Advance(2.0f);

    // What the solved loop's notes are told: its player's grid and its place's mixer channel.
    auto* audio = solved->PuzzleAudioController();
    ASSERT_TRUE(audio && audio->audioPlayer.get());
    const Metronome::TickRate rate = audio->audioPlayer->playbackRate;
    auto* manager = Zephyn::AudioManager::Instance();
    const int place = first->GetPuzzleIndex(solved);
    ASSERT_TRUE(manager && place >= 0 && size_t(place) < manager->planetMixerGroups.size());
    channel = manager->planetMixerGroups[size_t(place)].get();
    Metronome* clock = Metronome::Instance();
    ASSERT_NE(clock, nullptr);
    Event<>* tick = rate == Metronome::TickRate::Sub2    ? &clock->OnTick2
                    : rate == Metronome::TickRate::Sub4  ? &clock->OnTick4
                    : rate == Metronome::TickRate::Sub8  ? &clock->OnTick8
                    : rate == Metronome::TickRate::Sub16 ? &clock->OnTick16
                                                         : &clock->OnTick32;
    const int tickToken = tick->Add([&] {
        tickFrame = frame;
        tickTime = clock->GetScheduledPlaytime(rate);
    });

    // The gold solution slid in, then its loop left to play.
    for (const PuzzleTools::SolverMove& m : solution.moves) {
        Advance(0.6f);
        auto* line = solved->PuzzlePathController();
        line->Move(m.direction, 32);
        ASSERT_TRUE(StepUntil([&] { return !line->PathDrawing(); }, 10.0f));
    }
    ASSERT_TRUE(WaitForState("Zephyn.GameStates.StatePuzzleComplete", 3.0f)) << Current();
    // The loop as it goes on in the planet view, once the completion's own mix changes are over.
    ASSERT_TRUE(StepUntil([&] { return Current() != "Zephyn.GameStates.StatePuzzleComplete"; }, 15.0f)) << Current();
    Advance(2.0f);
    // Only the solved puzzle's channel is left in the mix, with the music filter open, so each
    // note's start is the one sound that begins there; the game offers these same parameters for
    // the music. The ambiences and effects go through a channel with no such parameter, so while
    // listening every source that is not on the solved puzzle's channel is muted (QuietOthers).
    AudioMixer* mixer = AudioRuntime::activeMixer();
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(mixer->SetFloat("LoopsVolume", -80.0f));
    ASSERT_TRUE(mixer->SetFloat("LPF Freq", 22000.0f));
    for (int i = 0; i < int(manager->planetMixerGroups.size()); ++i) {
        if (i != place) {
            ASSERT_TRUE(mixer->SetFloat("PuzzleVolume " + std::to_string(i + 1), -80.0f));
        }
    }
    recording = true;
    Advance(12.0f);
    recording = false;
    tick->Remove(tickToken);
    ASSERT_FALSE(stalled) << "the device stopped mixing";
    ASSERT_GE(notes.size(), 4u) << "the solved loop played\n" << Complaints();
    EXPECT_EQ(notesOffTheTick, 0) << "every note of the loop came from its tick";
    // Until the last note has sounded a while.
    const double lastNote = std::max_element(notes.begin(), notes.end(), [](auto& a, auto& b) { return a.time < b.time; })->time;
    ASSERT_TRUE(StepUntil([&] { return AudioRuntime::dspTime() > lastNote + 0.3; }, 5.0f));
    EXPECT_EQ(Complaints(), "") << "nothing complained on the way";
    EXPECT_EQ(AudioInternal::Core().lateStartCount(), 0) << "no sound reached the mixer after its time";

    // The file as the driver wrote it, in what SDL opened.
    const int outputRate = device->sampleRate();
    const int channels = device->channels();
    const uint16_t format = device->sampleFormat();
    const double overshoot = pace->overshoot;
    pace.reset();
    device->Close();
    const int64_t streamed = device->streamedFrames();
    const int64_t clockFrames = std::llround(AudioRuntime::dspTime() * AudioRuntime::sampleRate()) - clockStartFrames;
    EXPECT_EQ(clockFrames, streamed) << "the audio clock counted every frame the device was given";
    AudioRuntime::Shutdown();
    device = nullptr;
    const std::vector<float> mix = ReadMono(path, format, channels);
    ASSERT_FALSE(mix.empty()) << "format " << format << ", " << channels << " channels";
    // SDL writes silence of its own while the device still starts paused; that lead-in is what the
    // file holds beyond what the callback gave.
    const int64_t leadIn = int64_t(mix.size()) - streamed;
    ASSERT_GE(leadIn, 0);
    std::printf("[ disk audio ] %d Hz, %d channels, format 0x%04x, %lld frames written, %lld of SDL's lead-in\n",
                outputRate, channels, unsigned(format), static_cast<long long>(mix.size()), static_cast<long long>(leadIn));

    const std::vector<float> edges = Curvature(mix);
    const int64_t tolerance = outputRate / 1000;  // 1 ms
    int64_t worst = 0;
    for (const ScheduledNote& note : notes) {
        ASSERT_TRUE(note.clip.get());
        const int64_t scheduled = leadIn + std::llround(note.time * outputRate) - clockStartFrames;
        int64_t silentStart = 0;
        const std::vector<float> head = Curvature(ClipHead(note.clip.get(), outputRate, size_t(outputRate / 100), silentStart));
        ASSERT_FALSE(head.empty());
        const int64_t found = FindOnset(edges, head, scheduled + silentStart, outputRate / 20) - silentStart;
        EXPECT_LE(std::llabs(found - scheduled), tolerance)
            << "note at " << note.time << " s of the clock: file frame " << found << ", scheduled " << scheduled;
        worst = std::max<int64_t>(worst, std::llabs(found - scheduled));
    }
    std::printf("[ disk audio ] %zu notes of the loop, worst onset %lld frames from its schedule; notes reached the"
                " mixer at least %.1f ms ahead; the device ran at most %.1f ms past the game\n",
                notes.size(), static_cast<long long>(worst), leadTime * 1000.0, overshoot * 1000.0);
}

// A device's thread may mix one more block into the mix it is leaving before a rebuild of the mix
// hands it the new one; this driver always does. The clock must count that block as played.
class LateHandOver : public AudioDriver {
public:
    bool Open(MixerCore& core) override {
        if (_core) Render(512);
        _core = &core;
        return true;
    }
    void Close() override { _core = nullptr; }
    void EndFrame(double) override {
        if (_core) _core->Commit();
    }
    void Render(int frames) {
        std::vector<float> out(size_t(2 * frames));
        _core->thread_Render(out.data(), frames);
        played += frames;
    }
    int64_t played = 0;

private:
    MixerCore* _core = nullptr;
};

TEST(DiskAudioClock, ARebuildOfTheMixKeepsEveryFrameTheDeviceMixed) {
    Testing::TestWorld world;
    struct BackOffline {
        ~BackOffline() { AudioRuntime::Shutdown(); }
    } backOffline;
    const int64_t before = std::llround(AudioRuntime::dspTime() * AudioRuntime::sampleRate());
    auto made = std::make_unique<LateHandOver>();
    LateHandOver* driver = made.get();
    ASSERT_TRUE(AudioRuntime::UseDevice(std::move(made)));
    driver->Render(1000);
    auto mixer = AudioMixer::FromJson(nlohmann::json::parse(R"({"root": {"name": "Master"}})"));
    ASSERT_TRUE(AudioRuntime::Activate(mixer.get()));
    EXPECT_EQ(std::llround(AudioRuntime::dspTime() * AudioRuntime::sampleRate()) - before, driver->played);
    driver->Render(300);
    EXPECT_EQ(std::llround(AudioRuntime::dspTime() * AudioRuntime::sampleRate()) - before, driver->played);
}

}  // namespace
