/*
 * Puts the channel's settings and login results back to their start values on an engine reset. The
 * values repeat the header's initializers, so a changed default has to be changed in both places.
 */
#include "publisher/server/MiniSDKConfig.h"

#include "engine/core/Runtime.h"

namespace VexorSDK {

namespace {
// Initializing this constant registers the hook; its value is not used.
const int kResetHook = Engine::Runtime::AddResetHook([] {
    MiniSDKConfig::Reset();
    MiniTtrackConfig::Reset();
});
}  // namespace

void MiniSDKConfig::Reset() {
    onlineGame = false;
    gameType = 3;
    gameId = 0;
    AndroidchannelId = 0;
    IOSchannelId = 0;
    gameVersion = "1.0.0";
    gameVersionCode = 1;
    channelId = 0;
    sdkVersionCode = "0";
    userId.clear();
    token.clear();
    nickName.clear();
    openId.clear();
}

void MiniTtrackConfig::Reset() {
    trackSwitch = false;
    trackChannelId.clear();
    trackAppKey.clear();
    trackParams.clear();
    trackDeviceId.clear();
    trackOpenId.clear();
    deviceSource.clear();
    trackToken.clear();
}

}  // namespace VexorSDK
