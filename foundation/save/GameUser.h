#pragma once
// The runtime library's user object; it holds nothing yet.
#include <memory>

class GameUser {
public:
    // Created on the first read, the same object afterwards.
    static GameUser& Instance();
    // A new object each call, not registered as the instance.
    static std::unique_ptr<GameUser> Initialize();

private:
    static std::unique_ptr<GameUser> InternalInitialize();
    static std::unique_ptr<GameUser> instance;
};
