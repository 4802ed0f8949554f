/*
 * Keeps a list of listener pointers for each event type and calls the handlers directly, within
 * the dispatching call. Registration edits the live list while a dispatch walks a copy of it, so
 * handlers may change registrations during an event. A standard exception from one handler is
 * logged and the remaining listeners still run.
 */
#include <algorithm>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "publisher/nonative/ClientEvents.h"

namespace VexorSDK {

std::string ToString(ClientEventType type) {
    // Indexed by the enumerator's value, so the names have to follow the order of ClientEventType
    // without gaps: 6 gives "OpenBanner", while 20 gives "20".
    static const char* const kNames[] = {"HiddenIcon",     "OpenIcon",       "OpenSettingPanel", "OpenRewardVideo",
                                         "OpenInters",     "OpenBigNative",  "OpenBanner",       "HiddenBanner",
                                         "SelectNoVideo",  "SelectVideo",    "HidenBigNative",   "ShowPagePanel",
                                         "ShowNativeLucency", "HideNativeLucency", "QRcode"};
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(std::size(kNames))) return std::to_string(index);
    return kNames[index];
}

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    if (!listener) return;
    std::vector<IClientEventListener*>& list = _listeners[type];
    if (std::find(list.begin(), list.end(), listener) != list.end()) {
        // The listener interface is not an Engine::Object, so the cast yields null for a listener
        // that is not one, and a fixed word is logged instead.
        const Engine::Object* object = dynamic_cast<const Engine::Object*>(listener);
        Engine::Debug::Log(Engine::Format("The listener({0}) has been registered for Client Event({1}).",
                                          object ? object->ToString() : std::string("listener"),
                                          ToString(type)));
        return;
    }
    list.push_back(listener);
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    std::erase(it->second, listener);
}

void EventManager::DispatchClientEvent(ClientEventType type, const ClientEventParams& param) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    // Copied because a push_back or erase made by a handler would invalidate iterators into the
    // live list.
    const std::vector<IClientEventListener*> snapshot = it->second;
    for (auto listener = snapshot.rbegin(); listener != snapshot.rend(); ++listener) {
        // A handler may unregister (or destroy) a listener still to come.
        const std::vector<IClientEventListener*>& live = _listeners[type];
        // Only the pointer's value is compared, so an entry that was unregistered and destroyed
        // meanwhile is skipped without being dereferenced.
        if (std::find(live.begin(), live.end(), *listener) == live.end()) continue;
        try {
            (*listener)->OnClientEventHandler(type, param);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    }
}

int EventManager::ListenerCount(ClientEventType type) const {
    auto it = _listeners.find(type);
    return it == _listeners.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace VexorSDK
