#pragma once
// Behaviour: a component with an enabled switch, per-frame hooks and coroutines.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace Engine {

class Behaviour : public Component {
    ZE_OBJECT(Behaviour, "Engine.Behaviour", Component)

public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    // Runs OnEnable / OnDisable synchronously when the active-and-enabled state changes.
    void SetEnabled(bool enabled);
    bool IsBehaviour() const override { return true; }
    bool enabledFlag() const override { return _enabled; }

    // Once, at the beginning of the first update phase after the behaviour became active and enabled.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    // Runs the coroutine until its first suspension and keeps it running once per frame. Stopped
    // when this behaviour's object is deactivated or destroyed. Returns an empty handle when the
    // behaviour is not active (the coroutine is not started), as the original engine refuses it.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Creation order, used to order behaviours of one execution order.
    uint64_t creationSerial() const { return _creationSerial; }
    bool started() const { return _started; }

private:
    friend class Lifecycle;
    friend class ObjectAssembly;
    bool _enabled = true;
    bool _started = false;
    uint64_t _creationSerial;
    int _updateIndex = -1;
    bool _startQueued = false;
};

}  // namespace Engine
