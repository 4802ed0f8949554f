#pragma once
// The role record that a login submits to the publisher's service, and its builder, which fills
// the times and the empty texts with the service's defaults.
#include <cstdint>
#include <string>

namespace VexorSDK {

struct VEXORUserExtraData {
    int dataType = 0;
    std::string roleID;
    std::string roleName;
    std::string roleLevel;
    int serverID = 0;
    std::string serverName;
    int moneyNum = 0;
    // Milliseconds since 1 January 1970, both read on the local clock.
    int64_t roleCreateTime = 0;
    int64_t roleLevelUpTime = 0;
    std::string vip;
    int roleGender = 0;
    std::string professionID;
    std::string professionName;
    std::string power;
    std::string partyID;
    std::string partyName;

    // Compact JSON, the field names as keys in declaration order.
    std::string ToJson() const;
};

// Base of the parameter builders.
template <class T>
class Builder {
public:
    virtual ~Builder() = default;
    virtual T builder() = 0;
};

class VEXORUserExtraDataBuilder : public Builder<VEXORUserExtraData> {
public:
    int dataType = 0;
    std::string roleID;
    std::string roleName;
    std::string roleLevel;
    int serverID = 0;
    std::string serverName;
    int moneyNum = 0;
    int64_t roleCreateTime = 0;
    int64_t roleLevelUpTime = 0;
    std::string vip;
    int roleGender = 0;
    std::string professionID;
    std::string professionName;
    std::string power;
    std::string partyID;
    std::string partyName;

    // Times left 0 become now; an empty vip becomes "0", the other empty ids and names "1".
    VEXORUserExtraData builder() override;

    // Whole milliseconds from 1 January 1970 00:00 to now, both on the local clock.
    static int64_t LocalMillisecondsNow();
};

}  // namespace VexorSDK
