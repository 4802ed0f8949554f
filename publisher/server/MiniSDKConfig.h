#pragma once
// The settings and login results of the mini-game channel, and its attribution settings. Empty
// texts mean "none". The login and activation answers fill the results.
#include <string>

namespace VexorSDK {

struct MiniSDKConfig {
    static inline bool onlineGame = false;
    static inline int gameType = 3;
    static inline int gameId = 0;
    static inline int AndroidchannelId = 0;
    static inline int IOSchannelId = 0;
    static inline std::string gameVersion = "1.0.0";
    static inline int gameVersionCode = 1;
    // Sent to the server; also the channel value.
    static inline int channelId = 0;
    static inline std::string sdkVersionCode = "0";
    static inline std::string userId;
    // The authorization token of the login answer; never logged.
    static inline std::string token;
    static inline std::string nickName;
    static inline std::string openId;

    // Back to the start values (engine reset).
    static void Reset();
};

struct MiniTtrackConfig {
    static inline bool trackSwitch = false;
    static inline std::string trackChannelId;
    // Signs the activation request; never sent or logged itself.
    static inline std::string trackAppKey;
    static inline std::string trackParams;
    static inline std::string trackDeviceId;
    static inline std::string trackOpenId;
    static inline std::string deviceSource;
    static inline std::string trackToken;

    static void Reset();
};

}  // namespace VexorSDK
