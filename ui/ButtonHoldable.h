#pragma once
// Reports the press and the release of one finger on its object, while enabled.
#include <functional>

#include "engine/core/Behaviour.h"
#include "foundation/input/RemoteReceivers.h"

class ButtonHoldable : public Engine::Behaviour, public Heddlow::IRemoteMultiTapReceiver {
    ZE_OBJECT(ButtonHoldable, "ButtonHoldable", Engine::Behaviour)

public:
    // true on the press, false on the release of the finger that pressed; can be empty.
    std::function<void(bool)> onButtonState;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    void MultiTapStart(int index, Engine::Vector2 position) override;
    void MultiTapEnd(int index, Engine::Vector2 position) override;
    // The finger held, or -1.
    int PointerIndex() const { return _pointerIndex; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int _pointerIndex = 0;
};
