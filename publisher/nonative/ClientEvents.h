#pragma once
// The in-game client-event bus through which the channel without a native service shows its
// simulated adverts: event types, the listener contract and the manager that dispatches them.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "publisher/nonative/GlobalObject.h"

namespace VexorSDK {

enum class ClientEventType {
    HiddenIcon = 0,
    OpenIcon = 1,
    OpenSettingPanel = 2,
    OpenRewardVideo = 3,
    OpenInters = 4,
    OpenBigNative = 5,
    OpenBanner = 6,
    HiddenBanner = 7,
    SelectNoVideo = 8,
    SelectVideo = 9,
    HidenBigNative = 10,
    ShowPagePanel = 11,
    ShowNativeLucency = 12,
    HideNativeLucency = 13,
    QRcode = 14
};

// The enumerator's name ("OpenBanner"); its number for a value outside the list.
std::string ToString(ClientEventType type);

using ClientEventParams = std::vector<std::any>;

class IClientEventListener {
public:
    virtual ~IClientEventListener() = default;
    virtual void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) = 0;
};

// Main thread only. Listeners unregister themselves before they go away.
class EventManager : public GlobalObject<EventManager> {
public:
    // A listener already registered for the type is kept once and the repeat is logged.
    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    // From the last registered listener to the first, over the list as it stood when the dispatch
    // began; a listener unregistered meanwhile is skipped, one registered meanwhile waits.
    void DispatchClientEvent(ClientEventType type, const ClientEventParams& param = {});

    int ListenerCount(ClientEventType type) const;

private:
    std::map<ClientEventType, std::vector<IClientEventListener*>> _listeners;
};

}  // namespace VexorSDK
