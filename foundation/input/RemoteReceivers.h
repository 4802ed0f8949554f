#pragma once
// The four kinds of input receiver the router calls. Positions are screen pixels, x to the right
// and y up from the bottom-left corner. Receivers attach themselves to the router and remove
// themselves before they go away; the router never owns one.
#include "engine/core/math/Vector2.h"
#include "foundation/input/XPlatButton.h"

namespace Heddlow {

enum class ReceiverType { None = 0, Tap = 1, Pinch = 2, MultiTap = 3, Controller = 4 };

class IRemoteReceiver {
public:
    virtual ~IRemoteReceiver() = default;
};

class IRemoteTapReceiver : public virtual IRemoteReceiver {
public:
    virtual void TapStart(Engine::Vector2 position) = 0;
    virtual void TapEnd(Engine::Vector2 position) = 0;
    virtual void TapUpdate(Engine::Vector2 position) = 0;
};

class IRemotePinchReceiver : public virtual IRemoteReceiver {
public:
    virtual void PinchStart() = 0;
    // amount: pixels of finger-distance change beyond the dead zone.
    virtual void PinchEnd(float amount) = 0;
    virtual void PinchUpdate(float amount) = 0;
};

class IRemoteMultiTapReceiver : public virtual IRemoteReceiver {
public:
    // index: the finger id; 0 for the pointer, 1 for fake touches.
    virtual void MultiTapStart(int index, Engine::Vector2 position) = 0;
    virtual void MultiTapEnd(int index, Engine::Vector2 position) = 0;
};

class IRemoteControllerReceiver : public virtual IRemoteReceiver {
public:
    virtual void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) = 0;
    // state: true pressed, false released.
    virtual void OnControllerButton(XPlatButton button, bool state) = 0;
};

}  // namespace Heddlow
