// The windowed audio path through SDL's file-writing driver: the callback renders the same mixer,
// scheduled clicks land on their frames in what the device was given, the device outlives engine
// resets and closes once; and a machine without sound says so in one line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/internal/ClipLoader.h"
#include "engine/audio/internal/MixerCore.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

// Plays sound through SDL's disk driver, which writes what the audio callback renders into a raw
// file, and looks in that file for the frames where clicks start. A click is a single full sample
// followed by silence, so each start shows as exactly one loud frame. Driver and file are chosen
// through environment variables, which must be set before the device opens and stay set for the
// rest of the process. The later tests go through AudioRuntime instead of a bare mixer and check
// an engine reset and a machine without a device.
TEST(SdlAudioDevice, DiskDriverReceivesScheduledClicksOnTheirFrames) {
    const char* dir = std::getenv("ZEPHYN_TEST_TMP");
    std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    const std::string path = (base / "sdl-disk-audio.raw").string();
    std::filesystem::remove(path);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);

    MixerCore mixer;
    std::vector<float> click(32, 0.0f);
    click[0] = 1.0f;
    const auto clip = ClipLoader::FromSamples("click", click, 1, 48000);
    // With blocks of 256 frames none of these falls on a block's start: 300 is 44 frames into the
    // second block. Starting a voice at the nearest block would therefore show up as a wrong
    // onset.
    const std::vector<int64_t> expected{300, 2400, 4801, 9000};
    for (int64_t frame : expected) {
        const auto voice = mixer.CreateVoice();
        mixer.SetClip(voice, clip);
        mixer.PlayScheduled(voice, double(frame) / 48000.0);
    }
    // Hands the scheduled voices to the mixing side before the device opens, so even the click at
    // frame 300 is known before its block is mixed.
    mixer.Commit();

    // Declared after the mixer, so it is destroyed first and its callback cannot outlive the mixer
    // it reads from.
    Sdl::SdlAudioDevice device(256);
    ASSERT_TRUE(device.Open(mixer)) << SDL_GetError();
    EXPECT_GE(device.blockFrames(), 64);
    // The disk driver runs in real time; a quarter of a second of audio is enough.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // 12000 frames at 48000 a second are 0.25 s, past the last click at 9000. The deadline ends
    // the wait if the device never calls back.
    while (mixer.mixedFrames() < 12000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Stops the writing before the file is read.
    device.Close();
    mixer.Commit();
    ASSERT_GE(mixer.mixedFrames(), 12000);
    EXPECT_EQ(mixer.lateStartCount(), 0);

    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    // Samples are interleaved left and right, so 10000 frames need twice as many floats. Fewer
    // could cut off the last click.
    ASSERT_GE(samples.size(), size_t(2 * 10000));

    std::vector<int64_t> onsets;
    for (size_t i = 0; i < samples.size() / 2; ++i)
        if (samples[2 * i] > 0.5f) {
            onsets.push_back(int64_t(i));
            // The clip is mono and must reach both channels at full level.
            EXPECT_FLOAT_EQ(samples[2 * i + 1], 1.0f);
        }
    EXPECT_EQ(onsets, expected);
    std::filesystem::remove(path);
}

}  // namespace

namespace {

// Returns a path only: the folder is created if needed, the file is not.
std::string TempFile(const std::string& name) {
    const char* dir = std::getenv("ZEPHYN_TEST_TMP");
    std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    return (base / name).string();
}

// A file that cannot be opened gives an empty vector, and trailing bytes short of a whole float
// are dropped.
std::vector<float> ReadFloats(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// What the player does at exit: an engine reset, then the audio shutdown. The device stays open
// through the reset (the reset only moves it to the fresh mix) and closes once, so what the disk
// driver wrote before the reset is still there afterwards.
TEST(SdlAudioDevice, AResetKeepsTheDeviceAndShutdownClosesItOnce) {
    const std::string path = TempFile("sdl-disk-exit.raw");
    std::filesystem::remove(path);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    Testing::TestWorld world;
    ASSERT_TRUE(AudioRuntime::UseDevice(std::make_unique<Sdl::SdlAudioDevice>(256))) << SDL_GetError();
    EXPECT_FALSE(AudioRuntime::offline());

    std::vector<float> click(32, 0.0f);
    click[0] = 1.0f;
    auto* source = world.Create("Click")->AddComponent<AudioSource>();
    source->clip = AudioClip::Create("click", 32, 1, 48000, click);
    // 0.05 s at 48000 frames a second is frame 2400, the onset expected at the end.
    source->PlayScheduled(0.05);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The device moves the audio clock in real time, so the loop sleeps between steps. Waiting
    // until 0.15 puts the click well behind before the reset.
    while (AudioSettings::dspTime() < 0.15 && std::chrono::steady_clock::now() < deadline) {
        world.Step(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(AudioSettings::dspTime(), 0.15);
    const size_t writtenBeforeReset = ReadFloats(path).size();

    Runtime::Reset();
    EXPECT_FALSE(AudioRuntime::offline()) << "the device renders the fresh mix";
    AudioRuntime::Shutdown();
    EXPECT_TRUE(AudioRuntime::offline());

    const std::vector<float> samples = ReadFloats(path);
    EXPECT_GE(samples.size(), writtenBeforeReset) << "the file was not started over";
    std::vector<int64_t> onsets;
    for (size_t i = 0; i < samples.size() / 2; ++i)
        if (samples[2 * i] > 0.5f) onsets.push_back(int64_t(i));
    // A file started over would have lost this click, and a click played again after the reset
    // would add a second onset.
    EXPECT_EQ(onsets, std::vector<int64_t>{2400});
    std::filesystem::remove(path);
    // The environment belongs to the process, so tests that run later would otherwise inherit the
    // disk driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A start without any audio device: one line says so, not the sound library's own dozen.
TEST(SdlAudioDevice, NoDeviceIsOneLine) {
    const std::string config = TempFile("empty-alsa.conf");
    // Creates an empty configuration, which leaves the sound library no device to find.
    std::ofstream(config).close();
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    Testing::TestWorld world;
    Debug::SetEcho(true);

    const std::string errors = TempFile("no-device-stderr.txt");
    // Sends text still in the buffer to the real stderr before the descriptor is swapped.
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    // Redirects the descriptor itself, so output written directly by C libraries is caught too. No
    // check that can return early may stand between here and the restore, or stderr would stay
    // redirected.
    dup2(file, 2);
    const bool opened = AudioRuntime::UseDevice(std::make_unique<Sdl::SdlAudioDevice>());
    // Flushes while the file is still in place, otherwise buffered lines would go to the restored
    // stderr and be missed.
    std::fflush(stderr);
    dup2(saved, 2);
    close(file);
    close(saved);
    unsetenv("ALSA_CONFIG_PATH");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Debug::SetEcho(false);
    // Some machines open a device in spite of the empty configuration. The runtime then owns it,
    // so it is shut down before the skip.
    if (opened) {
        AudioRuntime::Shutdown();
        GTEST_SKIP() << "this machine opened a device even so";
    }

    std::ifstream in(errors);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("no line") : lines[0] + " / " + lines.back());
    EXPECT_NE(lines[0].find("Audio:"), std::string::npos) << lines[0];
    EXPECT_EQ(world.logs().CountOf(LogType::Warning), 1);
    EXPECT_TRUE(AudioRuntime::offline()) << "the mix goes on offline, on the frame clock";
    std::filesystem::remove(errors);
    std::filesystem::remove(config);
}

}  // namespace
