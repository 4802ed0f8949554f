/*
 * Plays a four-frame clip in a test world and checks when the player reports being ready and
 * reaching the end. The fixture writes the clip as content, loads it and notes the frame number of
 * each event. At four frames a second the clip lasts one second, so each step of 0.25 moves it by
 * one image. Preparing completes in a later step than the request, and playback time runs only
 * after that.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/video/Video.h"

using namespace Engine;

namespace {
class VideoPlayerTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        world.WriteContent("v/Logo.asset.json", R"({"type": "Engine.VideoClip", "frameRate": 4,
            "frames": ["v/0.png", "v/1.png", "v/2.png", "v/3.png"]})");
        player = world.Create("Video")->AddComponent<VideoPlayer>();
        // Switched off before the first step, so that nothing prepares or plays until a test asks.
        player->playOnAwake = false;
        player->clip = Ref<VideoClip>(Assets::Load<VideoClip>("v/Logo.asset.json"));
        player->prepareCompleted.Add([this](VideoPlayer*) { preparedFrames.push_back(Time::frameCount()); });
        player->loopPointReached.Add([this](VideoPlayer*) { endFrames.push_back(Time::frameCount()); });
    }
    VideoPlayer* player;
    std::vector<int> preparedFrames, endFrames;
};
}  // namespace

TEST_F(VideoPlayerTest, PreparedInALaterFrameAndEndReachedAtTheClipLength) {
    ASSERT_NE(player->clip.get(), nullptr);
    EXPECT_DOUBLE_EQ(player->length(), 1.0);
    EXPECT_EQ(player->frameCount(), 4u);
    world.Step(0.25f);
    // Taken before the request, so the event can be pinned to the very next frame.
    int asked = Time::frameCount();
    player->Prepare();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_TRUE(preparedFrames.empty());
    world.Step(0.25f);
    EXPECT_EQ(preparedFrames, std::vector<int>{asked + 1});
    EXPECT_TRUE(player->isPrepared());

    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // Stops one step short of the end: 0.75 seconds is the last image, and the end is not reported
    // yet.
    world.StepFrames(3, 0.25f);
    EXPECT_DOUBLE_EQ(player->time(), 0.75);
    EXPECT_EQ(player->currentFrameImage(), "v/3.png");
    EXPECT_TRUE(endFrames.empty());
    world.Step(0.25f);
    EXPECT_EQ(endFrames.size(), 1u);
    EXPECT_DOUBLE_EQ(player->time(), 1.0);
    EXPECT_FALSE(player->isPlaying());
    world.StepFrames(3, 0.25f);
    EXPECT_EQ(endFrames.size(), 1u);
    EXPECT_EQ(preparedFrames.size(), 1u);
}

TEST_F(VideoPlayerTest, PlayWithoutPrepareStartsOnceReadyAndLoopsWhenAsked) {
    player->isLooping = true;
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    world.Step(0.25f);  // prepared
    EXPECT_EQ(player->time(), 0.0);
    // Five steps are 1.25 seconds, so the end is passed once and the time wraps to 0.25.
    world.StepFrames(5, 0.25f);
    EXPECT_EQ(endFrames.size(), 1u);
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    EXPECT_TRUE(player->isPlaying());
    player->Stop();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->time(), 0.0);

    // Preparing without a clip must log one warning and not fail.
    player->clip = nullptr;
    player->Prepare();
    EXPECT_EQ(world.logs().CountOf(LogType::Warning), 1);
}
