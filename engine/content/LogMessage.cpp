/*
 * Logs a message when its component starts, and a second at application quit unless that is empty.
 */
#include "engine/content/internal/LogMessage.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"

namespace Engine {

ZE_REGISTER(LogMessage)

void LogMessage::Start() { Debug::Log(message, this); }

void LogMessage::OnApplicationQuit() {
    if (!quitMessage.empty()) Debug::Log(quitMessage, this);
}

}  // namespace Engine
