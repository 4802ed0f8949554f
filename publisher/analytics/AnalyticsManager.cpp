/*
 * Forwards analytics calls to a single back end that is made on first need. Each public method
 * wraps its arguments in a lambda and hands it to Send, which gets the back end from
 * analyticsInterface(), gives up quietly when there is none, and logs an exception thrown by the
 * call. The back end is found by type name in the engine's type registry and kept for later calls.
 * The manager itself lives in a static slot that a runtime reset hook empties, so the next
 * Instance() call starts again with a new manager and a new lookup.
 */
#include "publisher/analytics/AnalyticsManager.h"

#include <exception>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "publisher/GameSetting.h"
#include "publisher/VexorSDKInterface.h"

namespace VexorSDK {

namespace {
// The slot is local to the function so that it is constructed on the first call, whatever order
// the static initialisers of other source files run in.
std::unique_ptr<AnalyticsManager>& Slot() {
    static std::unique_ptr<AnalyticsManager> slot;
    return slot;
}
// The constant exists only so that the hook is registered during static initialisation; its value
// is not read here.
const int kResetHook = Engine::Runtime::AddResetHook([] { AnalyticsManager::Reset(); });

[[noreturn]] void NotImplemented(const char* operation) {
    throw NotImplementedException(std::string("The method or operation is not implemented: ") + operation);
}
}  // namespace

void AnalyticsInterfaceManager::Init() { NotImplemented("Init"); }
void AnalyticsInterfaceManager::setRegister(const std::string&) { NotImplemented("setRegister"); }
void AnalyticsInterfaceManager::Login(const std::string&) { NotImplemented("Login"); }
void AnalyticsInterfaceManager::setCustom(const std::string&, const std::string&) { NotImplemented("setCustom"); }
void AnalyticsInterfaceManager::TrackAdEvent(const AdParams&) { NotImplemented("TrackAdEvent"); }
void AnalyticsInterfaceManager::setUserProperty(const std::string&) { NotImplemented("setUserProperty"); }
void AnalyticsInterfaceManager::setUserSetOnce(const std::string&) { NotImplemented("setUserSetOnce"); }
void AnalyticsInterfaceManager::setTrackUserAdd(const std::string&) { NotImplemented("setTrackUserAdd"); }

AnalyticsManager& AnalyticsManager::Instance() {
    // Reset() destroys the object this refers to, so callers should ask for the instance again
    // rather than keep the reference across an engine reset.
    if (!Slot()) Slot() = std::make_unique<AnalyticsManager>();
    return *Slot();
}

void AnalyticsManager::Reset() { Slot().reset(); }

AnalyticsInterface* AnalyticsManager::analyticsInterface() {
    // Only success is cached. After a failure the pointer stays null, so the next event repeats
    // the lookup and logs the failure again.
    if (_analyticsInterface) return _analyticsInterface;
    // This case returns null without a log entry, unlike the failures inside the try block.
    if (!GameSetting::Instance()->isGravityEngine()) return nullptr;
    try {
        const Engine::TypeEntry* entry = Engine::TypeRegistry::Find(GravityEngineTypeName);
        if (!entry) throw Engine::InvalidOperationException(std::string("The type ") + GravityEngineTypeName + " does not exist");
        std::unique_ptr<Engine::Object> made = entry->create ? entry->create() : nullptr;
        if (!made) throw Engine::InvalidOperationException(std::string("The type ") + GravityEngineTypeName + " cannot be made");
        // Engine::Object and AnalyticsInterface are separate bases, so the cast has to be checked
        // at run time. Until it succeeds the local pointer owns the object, and the throw below
        // destroys it.
        auto* backEnd = dynamic_cast<AnalyticsInterface*>(made.get());
        if (!backEnd)
            throw Engine::InvalidOperationException(std::string("The type ") + GravityEngineTypeName +
                                                    " does not implement AnalyticsInterface");
        // Moving the owner does not move the object, so backEnd stays valid. The two members refer
        // to one object and must change together.
        _backEnd = std::move(made);
        _analyticsInterface = backEnd;
    } catch (const std::exception& e) {
        Engine::Debug::Log(std::string("VEXORSDK AnalyticsManager _analyticsInterface Exception:") + e.what());
    }
    return _analyticsInterface;
}

template <class Op>
void AnalyticsManager::Send(Op op) {
    AnalyticsInterface* backEnd = analyticsInterface();
    if (!backEnd) return;
    try {
        // The operation runs before Send returns, which is why the callers' lambdas may capture
        // their arguments by reference.
        op(*backEnd);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

void AnalyticsManager::Init() {
    Send([](AnalyticsInterface& a) { a.Init(); });
}
void AnalyticsManager::setRegister(const std::string& msg) {
    Send([&](AnalyticsInterface& a) { a.setRegister(msg); });
}
void AnalyticsManager::Login(const std::string& msg) {
    Send([&](AnalyticsInterface& a) { a.Login(msg); });
}
void AnalyticsManager::setCustom(const std::string& eventId, const std::string& eventData) {
    Send([&](AnalyticsInterface& a) { a.setCustom(eventId, eventData); });
}
void AnalyticsManager::TrackAdEvent(const AdParams& adParams) {
    Send([&](AnalyticsInterface& a) { a.TrackAdEvent(adParams); });
}
void AnalyticsManager::setUserProperty(const std::string& user) {
    Send([&](AnalyticsInterface& a) { a.setUserProperty(user); });
}
void AnalyticsManager::setUserSetOnce(const std::string& user) {
    Send([&](AnalyticsInterface& a) { a.setUserSetOnce(user); });
}
void AnalyticsManager::setTrackUserAdd(const std::string& user) {
    Send([&](AnalyticsInterface& a) { a.setTrackUserAdd(user); });
}

}  // namespace VexorSDK
