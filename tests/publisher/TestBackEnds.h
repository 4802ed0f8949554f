#pragma once
// Back ends that the publisher services make by type name and that this build does not have: the
// analytics adapter and the mini-game platform back end. The tests register stand-ins under those
// names that can be made only while a test says they exist, so every other test sees them missing.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Object.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/nonative/VexorSDKInterfaceDefault.h"

namespace PublisherTest {

class RecordingAnalytics : public Engine::Object, public VexorSDK::AnalyticsInterface {
    ZE_OBJECT(RecordingAnalytics, "VexorGravityEngine", Engine::Object)

public:
    static inline bool available = false;
    static inline bool throws = false;
    static inline std::vector<std::string> calls;

    void Init() override { calls.push_back("Init"); }
    void setRegister(const std::string& msg) override { calls.push_back("setRegister " + msg); }
    void Login(const std::string& msg) override { calls.push_back("Login " + msg); }
    void setCustom(const std::string& eventId, const std::string& eventData) override {
        if (throws) throw std::runtime_error("analytics service unreachable");
        calls.push_back("setCustom " + eventId + " " + eventData);
    }
    void TrackAdEvent(const VexorSDK::AdParams& ad) override {
        calls.push_back("TrackAdEvent " + ad.platform + " " + std::to_string(ad.adType) + " " +
                        std::to_string(ad.adStatus));
    }
    void setUserProperty(const std::string& user) override { calls.push_back("setUserProperty " + user); }
    void setUserSetOnce(const std::string& user) override { calls.push_back("setUserSetOnce " + user); }
    void setTrackUserAdd(const std::string& user) override { calls.push_back("setTrackUserAdd " + user); }
};

class RecordingTikTokBackEnd : public Engine::Object, public VexorSDK::VexorSDKInterfaceDefault {
    ZE_OBJECT(RecordingTikTokBackEnd, "TiTokInterfaceMini", Engine::Object)

public:
    static inline bool available = false;
    static inline std::vector<std::string> calls;

    void ShowBanner(const std::string& msg, const std::string& data) override {
        calls.push_back("ShowBanner " + msg + "|" + data);
    }
    bool getVideoFlag() override {
        calls.push_back("getVideoFlag");
        return false;
    }
    void Login() override { calls.push_back("Login"); }
};

// Registers both names once, for the whole test binary.
inline void RegisterTestBackEnds() {
    static const bool registered = [] {
        Engine::TypeEntry analytics;
        analytics.type = &RecordingAnalytics::StaticType();
        analytics.create = []() -> std::unique_ptr<Engine::Object> {
            return RecordingAnalytics::available ? std::make_unique<RecordingAnalytics>() : nullptr;
        };
        Engine::TypeRegistry::Register(analytics);
        Engine::TypeEntry tiktok;
        tiktok.type = &RecordingTikTokBackEnd::StaticType();
        tiktok.create = []() -> std::unique_ptr<Engine::Object> {
            return RecordingTikTokBackEnd::available ? std::make_unique<RecordingTikTokBackEnd>() : nullptr;
        };
        Engine::TypeRegistry::Register(tiktok);
        return true;
    }();
    (void)registered;
}

// While alive, the stand-ins exist and record from empty.
struct BackEndsPresent {
    BackEndsPresent() {
        RegisterTestBackEnds();
        RecordingAnalytics::available = RecordingTikTokBackEnd::available = true;
        RecordingAnalytics::calls.clear();
        RecordingTikTokBackEnd::calls.clear();
    }
    ~BackEndsPresent() {
        RecordingAnalytics::available = RecordingTikTokBackEnd::available = false;
        RecordingAnalytics::throws = false;
    }
};

}  // namespace PublisherTest
