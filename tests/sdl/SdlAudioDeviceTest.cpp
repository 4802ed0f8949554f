// The windowed audio path through SDL's file-writing driver: the callback renders the same mixer,
// and scheduled clicks land on their frames in what the device was given.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/internal/ClipLoader.h"
#include "engine/audio/internal/MixerCore.h"
#include "engine/backend/sdl/SdlAudioDevice.h"

using namespace Engine;

namespace {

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
    const std::vector<int64_t> expected{300, 2400, 4801, 9000};
    for (int64_t frame : expected) {
        const auto voice = mixer.CreateVoice();
        mixer.SetClip(voice, clip);
        mixer.PlayScheduled(voice, double(frame) / 48000.0);
    }
    mixer.Commit();

    Sdl::SdlAudioDevice device(256);
    ASSERT_TRUE(device.Open(mixer)) << SDL_GetError();
    EXPECT_GE(device.blockFrames(), 64);
    // The disk driver runs in real time; a quarter of a second of audio is enough.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.mixedFrames() < 12000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    device.Close();
    mixer.Commit();
    ASSERT_GE(mixer.mixedFrames(), 12000);
    EXPECT_EQ(mixer.lateStartCount(), 0);

    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    ASSERT_GE(samples.size(), size_t(2 * 10000));

    std::vector<int64_t> onsets;
    for (size_t i = 0; i < samples.size() / 2; ++i)
        if (samples[2 * i] > 0.5f) {
            onsets.push_back(int64_t(i));
            EXPECT_FLOAT_EQ(samples[2 * i + 1], 1.0f);
        }
    EXPECT_EQ(onsets, expected);
    std::filesystem::remove(path);
}

}  // namespace
