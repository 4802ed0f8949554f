/*
 * Builds the role record and writes it as JSON. builder() first fills unset times and texts in the
 * builder's own fields, then copies the fields into a fresh record; ToJson writes whatever the
 * record holds and applies no defaults.
 */
#include "publisher/VEXORUserExtraData.h"

#include <chrono>
#include <ctime>

#include "engine/platform/DynamicJson.h"

namespace VexorSDK {

std::string VEXORUserExtraData::ToJson() const {
    Engine::DynamicJson json;
    json.Set("dataType", dataType)
        .Set("roleID", roleID)
        .Set("roleName", roleName)
        .Set("roleLevel", roleLevel)
        .Set("serverID", serverID)
        .Set("serverName", serverName)
        .Set("moneyNum", moneyNum)
        .Set("roleCreateTime", roleCreateTime)
        .Set("roleLevelUpTime", roleLevelUpTime)
        .Set("vip", vip)
        .Set("roleGender", roleGender)
        .Set("professionID", professionID)
        .Set("professionName", professionName)
        .Set("power", power)
        .Set("partyID", partyID)
        .Set("partyName", partyName);
    return json.ToString();
}

int64_t VEXORUserExtraDataBuilder::LocalMillisecondsNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t utcMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // tm_gmtoff is the local offset in seconds east of UTC, summer time included: at UTC+8 it is
    // 28800, so 28,800,000 ms are added.
    return utcMs + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

VEXORUserExtraData VEXORUserExtraDataBuilder::builder() {
    // The defaults are stored in the builder itself, so a second call on the same builder returns
    // the same times.
    if (roleCreateTime == 0) roleCreateTime = LocalMillisecondsNow();
    if (roleLevelUpTime == 0) roleLevelUpTime = LocalMillisecondsNow();
    if (vip.empty()) vip = "0";
    // roleID, roleName, roleLevel and serverName get no default and pass through even when empty.
    for (std::string* text : {&professionID, &professionName, &power, &partyID, &partyName})
        if (text->empty()) *text = "1";
    VEXORUserExtraData data;
    data.dataType = dataType;
    data.roleID = roleID;
    data.roleName = roleName;
    data.roleLevel = roleLevel;
    data.serverID = serverID;
    data.serverName = serverName;
    data.moneyNum = moneyNum;
    data.roleCreateTime = roleCreateTime;
    data.roleLevelUpTime = roleLevelUpTime;
    data.vip = vip;
    data.roleGender = roleGender;
    data.professionID = professionID;
    data.professionName = professionName;
    data.power = power;
    data.partyID = partyID;
    data.partyName = partyName;
    return data;
}

}  // namespace VexorSDK
