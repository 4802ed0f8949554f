#pragma once
// The receiver of the native service's answers: a persistent object "VexorReceive" whose handler
// "recieveMessageFromAndroid" takes JSON {"type", "msg"} and raises the matching result hook of the
// facade's channel. Only code running in this process can address it (NativeBridge::SendMessage);
// nothing outside the process reaches it.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace VexorSDK {

struct AdParams;

class VexorSDKCallback : public Engine::Behaviour {
    ZE_OBJECT(VexorSDKCallback, "VexorSDK.VexorSDKCallback", Engine::Behaviour)

public:
    static constexpr const char* ObjectName = "VexorReceive";
    static constexpr const char* MethodName = "recieveMessageFromAndroid";

    // Makes the receiver (persistent) when none exists; returns it. Main thread.
    static VexorSDKCallback* InitCallback();
    static VexorSDKCallback* Instance() { return _instance.get(); }

    // One native answer. A message that is not {"type", "msg"} with an integer type, or whose body
    // does not read, throws FormatException (the message dispatch logs it); later ones still work.
    void recieveMessageFromAndroid(const std::string& data);

    // The advert record of an onAdResult body; throws FormatException on a non-integer type or status.
    static AdParams ReadAdResult(const std::string& msg);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<VexorSDKCallback> _instance;
};

}  // namespace VexorSDK
