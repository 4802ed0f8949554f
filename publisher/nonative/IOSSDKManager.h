#pragma once
// The phone-store service manager. Its native calls are not part of this build: its queries answer
// fixed values. The facade never chooses it (the Ios channel uses the native bridge), so nothing
// in the game reaches it; it exists for scene bindings.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace VexorSDK {

class IOSSDKManager : public Engine::Behaviour {
    ZE_OBJECT(IOSSDKManager, "VexorSDK.IOSSDKManager", Engine::Behaviour)

public:
    // Made on first use on a persistent object "IOSSDKManager", with the receiver object "OSEvent".
    static IOSSDKManager* Instance();

    bool GetSplashFlag() const { return false; }
    bool GetIntersFlag() const { return false; }
    bool GetBannerFlag() const { return false; }
    bool GetRewradVideoFlag() const { return false; }
    bool GetNativeFlag() const { return false; }
    bool GetFloatIconFlag() const { return false; }
    bool GetCustomSwitch() const { return false; }
    bool isSingleGame() const { return true; }
    int requestChannelValue() const { return 1; }
    int GetResult() const { return 0; }
    int64_t getNewTime() const { return 0; }
    std::string GetKeyValueICloudStoreWithKey(const std::string&) const { return {}; }

private:
    static inline Engine::Ref<IOSSDKManager> _instance;
};

}  // namespace VexorSDK
