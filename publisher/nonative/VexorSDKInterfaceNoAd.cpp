/*
 * Works without the event manager or any canvas: login, logout and reward results are raised on
 * the shared interface from inside the call.
 */
#include "publisher/nonative/VexorSDKInterfaceNoAd.h"

#include "engine/core/Debug.h"
#include "publisher/VexorSDKManager.h"

namespace VexorSDK {

void VexorSDKInterfaceNoAd::Login() {
    Engine::Debug::Log("登录");
    // The flag changes before the callback so that handlers see the new state; Logout keeps the
    // same order.
    VexorSDKManager::Instance()->IsLogin = true;
    Raise(VexorSDKManager::Interface().OnLoginSuccess, std::string());
}

void VexorSDKInterfaceNoAd::Logout() {
    Engine::Debug::Log("登出");
    VexorSDKManager::Instance()->IsLogin = false;
    Raise(VexorSDKManager::Interface().OnLoginOut);
}

void VexorSDKInterfaceNoAd::ShowReward(const std::string&) { Raise(VexorSDKManager::Interface().OnRewardVideo, std::string("1")); }

void VexorSDKInterfaceNoAd::submitExtraData(const VEXORUserExtraData& data) {
    Engine::Debug::Log("提交游戏中角色数据：" + data.ToJson());
}

}  // namespace VexorSDK
