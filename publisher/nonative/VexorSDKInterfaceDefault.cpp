/*
 * Imitates a working service with log lines, a login flag and client events. Login and Logout
 * change the shared flag and then raise the matching interface callback. Advert calls go through
 * Dispatch to the event manager, where the simulated canvases listen, while archive, statistics
 * and similar calls end once their text is logged. No reward is raised here: it comes from the
 * reward canvas when that is closed.
 */
#include "publisher/nonative/VexorSDKInterfaceDefault.h"

#include "engine/core/Debug.h"
#include "publisher/VexorSDKManager.h"
#include "publisher/nonative/ClientEvents.h"

namespace VexorSDK {

namespace {
// The parameters default to empty because only the float icon and the lucency advert send any,
// namely their position.
void Dispatch(ClientEventType type, const ClientEventParams& param = {}) {
    EventManager::Instance().DispatchClientEvent(type, param);
}
}  // namespace

void VexorSDKInterfaceDefault::Login() {
    Engine::Debug::Log("登录");
    // Set before the callback is raised, so a login handler that reads the flag already finds it
    // true. The success callback carries an empty string, as there is no account data to pass.
    VexorSDKManager::Instance()->IsLogin = true;
    Raise(VexorSDKManager::Interface().OnLoginSuccess, std::string());
}

void VexorSDKInterfaceDefault::Logout() {
    Engine::Debug::Log("登出");
    // Cleared first for the same reason: logout handlers must not still see a logged-in state.
    VexorSDKManager::Instance()->IsLogin = false;
    Raise(VexorSDKManager::Interface().OnLoginOut);
}

void VexorSDKInterfaceDefault::switchAccount() { Engine::Debug::Log("切换账号"); }

void VexorSDKInterfaceDefault::submitExtraData(const VEXORUserExtraData& data) {
    Engine::Debug::Log("提交游戏中角色数据：" + data.ToJson());
}

void VexorSDKInterfaceDefault::Exit() { Engine::Debug::Log("退出"); }

void VexorSDKInterfaceDefault::ShowSplash(const std::string&) {
    Engine::Debug::Log("显示闪屏");
    // There is no splash to display, so the call goes straight on to login. A caller that uses
    // ShowSplash() and then Login() gets OnLoginSuccess twice.
    Login();
}

void VexorSDKInterfaceDefault::ShowBanner(const std::string& msg, const std::string&) {
    Engine::Debug::Log("显示Banner:" + msg);
    Dispatch(ClientEventType::OpenBanner);
}

void VexorSDKInterfaceDefault::HideBanner() {
    Engine::Debug::Log("隐藏 HideBanner");
    Dispatch(ClientEventType::HiddenBanner);
}

void VexorSDKInterfaceDefault::ShowInters(const std::string&) {
    Engine::Debug::Log("显示插屏视频");
    Dispatch(ClientEventType::OpenInters);
}

void VexorSDKInterfaceDefault::ShowReward(const std::string&) {
    Engine::Debug::Log("显示激励视频");
    // Only opens the canvas; the reward callback follows later, from
    // UiCanvas_RewardVideo::Close(). Callers must not expect the reward to have been granted when
    // this returns.
    Dispatch(ClientEventType::OpenRewardVideo);
}

void VexorSDKInterfaceDefault::ShowHiddenVideo(const std::string&) {
    Engine::Debug::Log("显示隐藏激励视频");
    // Shares the event of the ordinary rewarded video, so the same canvas opens and closing it
    // raises OnRewardVideo with "1" here too.
    Dispatch(ClientEventType::OpenRewardVideo);
}

void VexorSDKInterfaceDefault::showBigNative(const std::string&) {
    Engine::Debug::Log("显示原生大图 showBigNative");
    Dispatch(ClientEventType::OpenBigNative);
}

void VexorSDKInterfaceDefault::hideBigNative() {
    Engine::Debug::Log("关闭原生大图");
    Dispatch(ClientEventType::HidenBigNative);
}

void VexorSDKInterfaceDefault::ShowFloatIcon(float posx, float posy, const std::string&) {
    Engine::Debug::Log("显示悬浮窗");
    // Each float is stored as its own std::any, and the icon canvas accepts exactly that type, so
    // changing these to double would stop the icon from moving. The event is sent even though
    // getFloatIconFlag() answers false, since the flag is not consulted here.
    Dispatch(ClientEventType::OpenIcon, {posx, posy});
}

void VexorSDKInterfaceDefault::HideFloatIcon() {
    Dispatch(ClientEventType::HiddenIcon);
    Engine::Debug::Log("隐藏悬浮窗");
}

void VexorSDKInterfaceDefault::ShowNativeLucency(float posx, float posy, const std::string&) {
    Engine::Debug::Log("显示透明原生广告");
    // Sent in the same form as the icon position, but none of the simulated canvases lists this
    // event type, so none of them reacts to it.
    Dispatch(ClientEventType::ShowNativeLucency, {posx, posy});
}

void VexorSDKInterfaceDefault::HideNativeLucency() {
    Dispatch(ClientEventType::HideNativeLucency);
    Engine::Debug::Log("隐藏透明广告");
}

void VexorSDKInterfaceDefault::CentermutualPush(int) { Engine::Debug::Log("CentermutualPush"); }

void VexorSDKInterfaceDefault::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    Engine::Debug::Log("设置游戏数据：" + GameArchiveVersion + "  " + data);
}

void VexorSDKInterfaceDefault::getGameArchive(const std::string& GameArchiveVersion) {
    // The request ends in the log: no archive is looked up and no callback is raised.
    Engine::Debug::Log("获取游戏存档：" + GameArchiveVersion);
}

void VexorSDKInterfaceDefault::ClearGameArchive(const std::string&) { Engine::Debug::Log("ClearGameArchive"); }

void VexorSDKInterfaceDefault::UmCustomEvent(const std::string& eventId, const std::string& eventData) {
    Engine::Debug::Log("打点事件：" + eventId + " " + eventData);
}

void VexorSDKInterfaceDefault::UmRegisterEvent(const std::string& eventdata) {
    Engine::Debug::Log("注册事件：" + eventdata);
}

void VexorSDKInterfaceDefault::setUserProperty(const std::string& param) {
    Engine::Debug::Log("设置第三方统计用户属性" + param);
}

void VexorSDKInterfaceDefault::getGameObbRes(const std::string& version) {
    Engine::Debug::Log("查询游戏数据：" + version);
}

void VexorSDKInterfaceDefault::getBlockedWords(const std::string& words) {
    Engine::Debug::Log("getBlockedWords:" + words);
}

void VexorSDKInterfaceDefault::Openforum() { Engine::Debug::Log("打开论坛"); }

void VexorSDKInterfaceDefault::OpenMoreGame() { Engine::Debug::Log("打开更多游戏"); }

void VexorSDKInterfaceDefault::setVibrator(int64_t vibratorTime) {
    // The number is logged as given, without a range check or a unit.
    Engine::Debug::Log("震动：" + std::to_string(vibratorTime));
}

}  // namespace VexorSDK
