/*
 * Creates GameUser objects and keeps the one that Instance() makes on first use in a static
 * pointer.
 */
#include "foundation/save/GameUser.h"

std::unique_ptr<GameUser> GameUser::instance;

GameUser& GameUser::Instance() {
    if (!instance) instance = InternalInitialize();
    return *instance;
}

std::unique_ptr<GameUser> GameUser::Initialize() { return InternalInitialize(); }

std::unique_ptr<GameUser> GameUser::InternalInitialize() { return std::make_unique<GameUser>(); }
