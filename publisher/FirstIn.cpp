/*
 * Wires the channel's login, logout, account-switch and initialisation hooks, asks for a splash
 * and logs in. The hooks are assigned in Awake and Login is called in Start, so a login result
 * finds its callback in place. A successful login submits the sample role record through the
 * facade.
 */
#include "publisher/FirstIn.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "publisher/VexorSDKManager.h"

namespace VexorSDK {

ZE_REGISTER(VexorSDK::FirstIn)
ZE_REGISTER(VexorSDK::Helper)

VEXORUserExtraData FirstIn::SampleRoleRecord() {
    // Both role times stay 0 here, so builder() stamps them with the current time.
    VEXORUserExtraDataBuilder b;
    b.dataType = 2;
    b.roleID = "角色_ID";
    b.roleName = "角色名称";
    b.roleLevel = "1";
    b.serverID = 12345;
    b.serverName = "1大区";
    b.moneyNum = 100;
    b.vip = "1";
    b.roleGender = 1;
    b.professionID = "123";
    b.professionName = "圣骑士";
    b.power = "123456789";
    b.partyID = "123";
    b.partyName = "宇宙无敌超级厉害帮";
    return b.builder();
}

void FirstIn::Awake() {
    if (_instance.get() && _instance.get() != this) {
        // A reloaded first scene brings a second one: it goes, but still hooks and asks below.
        Engine::Object::Destroy(gameObject());
    } else {
        _instance = this;
        Engine::Object::DontDestroyOnLoad(gameObject());
    }

    VexorSDKInterface& channel = VexorSDKManager::Interface();
    // The callbacks capture nothing, so they stay valid after this object is destroyed.
    channel.OnLoginSuccess = [](const std::string&) {
        Engine::Debug::Log("登录成功,进入游戏...");
        VexorSDKManager::Instance()->submitExtraData(SampleRoleRecord());
    };
    channel.OnLoginFail = [] { Engine::Debug::LogError("登录失败！"); };
    channel.OnLoginOut = [] { Engine::Debug::Log("用户账号登出！"); };
    channel.OnInitSDKSuccessful = [] { Engine::Debug::Log("初始化成功，登录游戏"); };
    channel.OnInitSDKFail = [] { Engine::Debug::Log("SDK初始化失败！"); };

    VexorSDKManager* facade = VexorSDKManager::Instance();
    if (!facade->IsLogin) facade->ShowSplash();

    VexorSDKManager::Interface().OnSwitchAccount = [] {
        Engine::Debug::LogError("切换账号成功！");
        Engine::Debug::LogError("Account switching succeeded");
    };
}

void FirstIn::Start() { VexorSDKManager::Instance()->Login(); }

void Helper::Awake() {
    // Unlike in FirstIn, only the component goes; its game object stays with whatever else it
    // carries.
    if (_instance.get() && _instance.get() != this) Engine::Object::Destroy(this);
    else {
        _instance = this;
        Engine::Object::DontDestroyOnLoad(gameObject());
    }
}

}  // namespace VexorSDK
