#pragma once
// Analytics on the mini-game channels: a facade that hands events to the back end named by
// GameSetting.analyticsType. The one back end the edition names is an adapter made by its type
// name, "VexorGravityEngine", an engine object that also implements AnalyticsInterface; it is not
// part of this build. Without a back end every call is skipped; a back end that fails is logged.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "publisher/AdParams.h"

namespace VexorSDK {

class AnalyticsInterface {
public:
    virtual ~AnalyticsInterface() = default;
    virtual void Init() = 0;
    virtual void setRegister(const std::string& msg) = 0;
    virtual void Login(const std::string& msg) = 0;
    virtual void setCustom(const std::string& eventId, const std::string& eventData) = 0;
    virtual void TrackAdEvent(const AdParams& adParams) = 0;
    virtual void setUserProperty(const std::string& user) = 0;
    virtual void setUserSetOnce(const std::string& user) = 0;
    virtual void setTrackUserAdd(const std::string& user) = 0;
};

// Base of back ends: every operation it does not serve raises NotImplementedException.
class AnalyticsInterfaceManager : public AnalyticsInterface {
public:
    void Init() override;
    void setRegister(const std::string& msg) override;
    void Login(const std::string& msg) override;
    void setCustom(const std::string& eventId, const std::string& eventData) override;
    void TrackAdEvent(const AdParams& adParams) override;
    void setUserProperty(const std::string& user) override;
    void setUserSetOnce(const std::string& user) override;
    void setTrackUserAdd(const std::string& user) override;
};

class AnalyticsManager {
public:
    static constexpr const char* GravityEngineTypeName = "VexorGravityEngine";

    // Made on first use; main thread.
    static AnalyticsManager& Instance();

    void Init();
    void setRegister(const std::string& msg);
    void Login(const std::string& msg);
    void setCustom(const std::string& eventId, const std::string& eventData);
    void TrackAdEvent(const AdParams& adParams);
    void setUserProperty(const std::string& user);
    void setUserSetOnce(const std::string& user);
    void setTrackUserAdd(const std::string& user);

    // The back end, or null; tried again on each use while there is none.
    AnalyticsInterface* analyticsInterface();

    // Drops the back end (engine reset).
    static void Reset();

private:
    template <class Op>
    void Send(Op op);

    std::unique_ptr<Engine::Object> _backEnd;
    AnalyticsInterface* _analyticsInterface = nullptr;
};

}  // namespace VexorSDK
