#pragma once
// The input router: once per frame it reads the touches, the pointer and the cross-platform input
// table and calls the attached receivers of each kind, highest priority first. Receivers attached
// during a frame join from the next pass; a pass walks a snapshot of the receivers, so attaching
// and removing from inside a call is safe. A receiver whose object has been destroyed is skipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/managers/ManagerSingleton.h"

namespace Engine {
class GameObject;
struct Bounds;
}  // namespace Engine

namespace Heddlow {

class InputHandler : public ManagerSingleton<InputHandler> {
    ZE_OBJECT(InputHandler, "Heddlow.InputHandler", ManagerSingleton<InputHandler>)

public:
    // One attachment.
    struct InputReceiver {
        std::string name;
        int priority = 0;
        ReceiverType receiverType = ReceiverType::None;
        IRemoteReceiver* receiver = nullptr;

        // Null for another kind, and once the receiver's object has been destroyed.
        IRemoteTapReceiver* TapReceiver() const;
        IRemotePinchReceiver* PinchReceiver() const;
        IRemoteMultiTapReceiver* MultiTapReceiver() const;
        IRemoteControllerReceiver* ControllerReceiver() const;
        // False once the receiver's engine object has been destroyed; receivers that are no
        // engine objects always count as live.
        bool IsLive() const;

        Engine::Ref<Engine::Object> guard;
        bool guarded = false;
    };

    // A synthetic touch, reported to multi-touch receivers as finger 1.
    class FakeInput {
    public:
        enum class FakeInputStates { Started = 0, Pressed = 1, Ended = 2 };
        explicit FakeInput(Engine::Vector2 position) : position(position) {}
        FakeInputStates FakeInputState() const { return _state; }
        void SetPosition(Engine::Vector2 newPosition) { position = newPosition; }
        void SetState(FakeInputStates state) { _state = state; }
        Engine::Vector2 position;

    private:
        FakeInputStates _state = FakeInputStates::Started;
    };

    static void AttachTapReceiver(IRemoteTapReceiver* receiver, int priority);
    static void AttachPinchReceiver(IRemotePinchReceiver* receiver, int priority);
    static void AttachMultiTapReceiver(IRemoteMultiTapReceiver* receiver, int priority);
    static void AttachControllerReceiver(IRemoteControllerReceiver* receiver, int priority);
    static void RemoveTapReceiver(IRemoteTapReceiver* receiver);
    static void RemovePinchReceiver(IRemotePinchReceiver* receiver);
    static void RemoveMultiTapReceiver(IRemoteMultiTapReceiver* receiver);
    static void RemoveControllerReceiver(IRemoteControllerReceiver* receiver);

    // Keeps the receivers after the caller from the current tap call.
    static void KillAdditionalInput();
    // Stops the router for the rest of the run.
    static void SuspendInputs();
    static std::shared_ptr<FakeInput> AddFakeInput(Engine::Vector2 screenPosition);
    // The next pass reports its end and drops it.
    static void RemoveFakeInput(const std::shared_ptr<FakeInput>& fakeInput);

    // Whether the UI ray at the pointer hits the target; false without a current event system.
    static bool HitCheck(Engine::Vector2 pointerPosition, Engine::GameObject* targetObject, bool debug = false);
    // Whether the position lies within the object's projected bounds; false (with a warning) for an
    // object with nothing to measure or when there is no game camera.
    static bool ScreenSpaceHitCheck(Engine::GameObject* targetObject, Engine::Vector2 screenPosition);
    // The measuring step of ScreenSpaceHitCheck, for given bounds and a world-to-screen projection.
    static bool ScreenSpaceHitCheck(const Engine::Bounds& bounds,
                                    const std::function<Engine::Vector3(const Engine::Vector3&)>& worldToScreen,
                                    Engine::Vector2 screenPosition);

    const std::vector<InputReceiver>& activeReceivers() const { return _inputReceivers; }
    const std::vector<InputReceiver>& pendingReceivers() const { return _inputReceiversToAdd; }

    void Start() override;
    void Update() override;

private:
    static void Attach(IRemoteReceiver* receiver, int priority, ReceiverType type);
    static void Remove(IRemoteReceiver* receiver, ReceiverType type);
    void ControllerStep(bool withAim);
    void ButtonEvents(IRemoteControllerReceiver* receiver);
    void PinchStep();
    void TapStep();
    void MultiTouchStep();
    void FakeTouchStep();
    void Merge();
    Engine::Vector2 Pointer() const;

    std::vector<InputReceiver> _inputReceivers;
    std::vector<InputReceiver> _inputReceiversToAdd;
    std::vector<InputReceiver> _currentReceivers;
    bool _hasSnapshot = false;
    bool _isDirty = false;
    bool _inputStopped = false;
    bool _suspended = false;
    bool _pinching = false;
    float _initialTouchDistance = -1.0f;
    float _touchDistanceDelta = 0.0f;
    Engine::Vector3 _previousPos;
    std::vector<std::shared_ptr<FakeInput>> _fakeInputs;
};

}  // namespace Heddlow
