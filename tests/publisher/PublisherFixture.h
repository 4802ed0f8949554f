#pragma once
// A world with the channel chosen by a GameSetting of the test's own and the recording native
// bridge in place of the phone's native service, with helpers to read the messages the game sent
// and to send the native side's answers.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/NativeBridge.h"
#include "engine/testing/TestWorld.h"
#include "publisher/GameSetting.h"
#include "publisher/VexorSDKManager.h"
#include "publisher/android/VexorSDKCallback.h"
#include "publisher/android/VexorSDKInterfaceAndroid.h"

namespace PublisherTest {

using Message = std::pair<int, std::string>;

class PublisherFixture : public Engine::Testing::WorldTest {
protected:
    void SetUp() override {
        bridge = std::make_shared<Engine::RecordingNativeBridge>();
        Engine::NativeBridge::SetCurrent(bridge);
    }

    GameSetting* Channel(GameSetting::ChannelType channel,
                         GameSetting::AnalyticsType analytics = GameSetting::AnalyticsType::NoAnalytics) {
        GameSetting* setting = world.Create("GameSetting")->AddComponent<GameSetting>();
        setting->appChannelType = channel;
        setting->analyticsType = analytics;
        return setting;
    }

    VexorSDK::VexorSDKManager* Facade() { return VexorSDK::VexorSDKManager::Instance(); }

    // The (code, body) messages sent to the native side, in order.
    std::vector<Message> Sent() const {
        std::vector<Message> sent;
        for (const auto& call : bridge->calls())
            if (call.method == VexorSDK::VexorSDKInterfaceAndroid::DefaultMessageMethod && call.args.size() == 2)
                sent.emplace_back(std::get<int>(call.args[0]), std::get<std::string>(call.args[1]));
        return sent;
    }
    std::vector<int> SentCodes() const {
        std::vector<int> codes;
        for (const auto& [code, body] : Sent()) codes.push_back(code);
        return codes;
    }

    // An answer of the native side, handled in the next frame.
    void Answer(const std::string& data) {
        bridge->InjectMessage(VexorSDK::VexorSDKCallback::ObjectName, VexorSDK::VexorSDKCallback::MethodName, data);
        world.Step();
    }
    void Answer(int type, const std::string& msg) {
        nlohmann::json message{{"type", std::to_string(type)}, {"msg", msg}};
        Answer(message.dump());
    }

    std::shared_ptr<Engine::RecordingNativeBridge> bridge;
};

}  // namespace PublisherTest
