/*
 * Routes pointer, touch, controller and fake input to receivers attached by kind and priority.
 * Update refreshes a snapshot of the receiver list when that list has changed, runs the steps of
 * the current mode over the snapshot, and last merges newly attached receivers for the next frame.
 * Attaching and removing change the lists behind the snapshot, so the steps test that a receiver
 * is live before they call it. The hit tests at the end stand apart from this pass and answer
 * whether a screen position falls on an object.
 */
#include "foundation/input/InputHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/XPlatInput.h"
#include "foundation/input/XPlatInputManager.h"
#include "world/CameraController.h"

using namespace Engine;

namespace Heddlow {
namespace {
// Finger-distance change that a two-finger pinch must pass before it starts, in pixels.
constexpr float kPinchDeadZone_px = 50.0f;
// The primary button reaches multi-tap receivers as finger 0 and fake inputs as finger 1, so the
// two can be down together. Fake inputs held at the same time share their number.
constexpr int kPointerFinger = 0;
constexpr int kFakeFinger = 1;

// This buffer and the pointer record below are reused by each HitCheck, which refills them, so
// results do not last beyond the next check.
std::vector<RaycastResult>& SharedResults() {
    static std::vector<RaycastResult> results;
    return results;
}
PointerEventData& SharedPointer() {
    static PointerEventData data;
    return data;
}

// Matches the attached kind as well as the class: an object that implements several receiver
// interfaces gets events only for the kinds it was attached as.
template <class T>
T* As(const InputHandler::InputReceiver& r, ReceiverType type) {
    // The liveness test comes first: a destroyed receiver's memory may already be freed.
    if (r.receiverType != type || !r.receiver || !r.IsLive()) return nullptr;
    return dynamic_cast<T*>(r.receiver);
}
}  // namespace

IRemoteTapReceiver* InputHandler::InputReceiver::TapReceiver() const {
    return As<IRemoteTapReceiver>(*this, ReceiverType::Tap);
}
IRemotePinchReceiver* InputHandler::InputReceiver::PinchReceiver() const {
    return As<IRemotePinchReceiver>(*this, ReceiverType::Pinch);
}
IRemoteMultiTapReceiver* InputHandler::InputReceiver::MultiTapReceiver() const {
    return As<IRemoteMultiTapReceiver>(*this, ReceiverType::MultiTap);
}
IRemoteControllerReceiver* InputHandler::InputReceiver::ControllerReceiver() const {
    return As<IRemoteControllerReceiver>(*this, ReceiverType::Controller);
}
// A receiver that is not an engine Object has no guard and counts as live for as long as it is
// listed, so its memory must outlast its entries, the one in the snapshot included.
bool InputHandler::InputReceiver::IsLive() const { return !guarded || guard.get() != nullptr; }

// ---- Attachment ----

void InputHandler::Attach(IRemoteReceiver* receiver, int priority, ReceiverType type) {
    // Only queues the receiver. Merge moves it to the sorted list at the end of an Update, and its
    // first events come in the Update after that. Duplicates are not checked: a receiver attached
    // twice is called twice.
    InputHandler* h = Instance();
    InputReceiver r;
    Object* object = dynamic_cast<Object*>(receiver);
    r.name = object ? object->ToString() : std::string("receiver");
    r.priority = priority;
    r.receiverType = type;
    r.receiver = receiver;
    if (object) {
        r.guard = Ref<Object>(object);
        r.guarded = true;
    }
    h->_inputReceiversToAdd.push_back(std::move(r));
}

void InputHandler::Remove(IRemoteReceiver* receiver, ReceiverType type) {
    InputHandler* h = UnsafeInstance();
    // With no handler there is nothing to detach from, so removing late in shutdown does nothing.
    if (!h) return;
    // Both kind and pointer must match, so an object attached as tap and pinch receiver keeps the
    // other role when one is removed.
    auto same = [&](const InputReceiver& r) { return r.receiverType == type && r.receiver == receiver; };
    if (auto it = std::find_if(h->_inputReceivers.begin(), h->_inputReceivers.end(), same); it != h->_inputReceivers.end()) {
        h->_inputReceivers.erase(it);
        // Marks the snapshot as stale instead of editing it, because a step may be walking it
        // right now. The removal shows in the next Update.
        h->_isDirty = true;
    }
    // The receiver may still be waiting for its merge, so the queue is searched too.
    if (auto it = std::find_if(h->_inputReceiversToAdd.begin(), h->_inputReceiversToAdd.end(), same);
        it != h->_inputReceiversToAdd.end()) {
        h->_inputReceiversToAdd.erase(it);
        h->_isDirty = true;
    }
}

void InputHandler::AttachTapReceiver(IRemoteTapReceiver* r, int p) { Attach(r, p, ReceiverType::Tap); }
void InputHandler::AttachPinchReceiver(IRemotePinchReceiver* r, int p) { Attach(r, p, ReceiverType::Pinch); }
void InputHandler::AttachMultiTapReceiver(IRemoteMultiTapReceiver* r, int p) { Attach(r, p, ReceiverType::MultiTap); }
void InputHandler::AttachControllerReceiver(IRemoteControllerReceiver* r, int p) {
    Attach(r, p, ReceiverType::Controller);
}
void InputHandler::RemoveTapReceiver(IRemoteTapReceiver* r) { Remove(r, ReceiverType::Tap); }
void InputHandler::RemovePinchReceiver(IRemotePinchReceiver* r) { Remove(r, ReceiverType::Pinch); }
void InputHandler::RemoveMultiTapReceiver(IRemoteMultiTapReceiver* r) { Remove(r, ReceiverType::MultiTap); }
void InputHandler::RemoveControllerReceiver(IRemoteControllerReceiver* r) { Remove(r, ReceiverType::Controller); }

// Lets a receiver keep a tap from those of lower priority, which come later in the list. The flag
// holds until the next Update clears it, and the single-touch and pointer loops of TapStep test
// it; the other loops run on.
void InputHandler::KillAdditionalInput() { Instance()->_inputStopped = true; }
void InputHandler::SuspendInputs() { Instance()->_suspended = true; }

std::shared_ptr<InputHandler::FakeInput> InputHandler::AddFakeInput(Vector2 screenPosition) {
    auto fake = std::make_shared<FakeInput>(screenPosition);
    Instance()->_fakeInputs.push_back(fake);
    return fake;
}

// Only marks the input. The entry stays until FakeTouchStep has sent MultiTapEnd and erased it;
// erasing it here would leave receivers with a finger that was never lifted.
void InputHandler::RemoveFakeInput(const std::shared_ptr<FakeInput>& fakeInput) {
    if (fakeInput) fakeInput->SetState(FakeInput::FakeInputStates::Ended);
}

// ---- The pass ----

void InputHandler::Start() { _pinching = false; }

Vector2 InputHandler::Pointer() const {
    Vector3 p = XPlatInput::MousePosition();
    return Vector2(p.x, p.y);
}

void InputHandler::Update() {
    // Merge is skipped as well, so receivers attached while suspended wait in the queue.
    if (_suspended) return;
    if (!_hasSnapshot || _isDirty) {
        // The steps walk a copy because a callback may attach or remove receivers, and changing a
        // vector while it is being walked would invalidate the loop.
        _currentReceivers = _inputReceivers;
        _hasSnapshot = true;
        _isDirty = false;
    }
    _inputStopped = false;
    if (GameManager::InControllerMode()) {
        ControllerStep(true);
    } else {
        // Controller receivers are served in this mode too, with pan and the Back button but
        // without aim.
        ControllerStep(false);
        PinchStep();
        TapStep();
        MultiTouchStep();
        FakeTouchStep();
    }
    // Merging last gives new receivers their first events in a full pass, not halfway through this
    // one.
    Merge();
}

void InputHandler::Merge() {
    if (_inputReceiversToAdd.empty()) return;
    for (auto& r : _inputReceiversToAdd) _inputReceivers.push_back(std::move(r));
    _inputReceiversToAdd.clear();
    // The sort is stable, so equal priorities keep the order of attachment: a list of 5 and 1
    // joined by a new 5 and a 9 becomes 9, old 5, new 5, 1.
    std::stable_sort(_inputReceivers.begin(), _inputReceivers.end(),
                     [](const InputReceiver& a, const InputReceiver& b) { return a.priority > b.priority; });
    _isDirty = true;
}

void InputHandler::ControllerStep(bool withAim) {
    Vector2 pointer = Pointer();
    for (const InputReceiver& r : _currentReceivers) {
        IRemoteControllerReceiver* c = r.ControllerReceiver();
        if (!c || !r.IsLive()) continue;
        c->OnControllerAnalog(XPlatButton::Pan, XPlatInput::Direction(), pointer);
        // Tested again between the calls, since a callback may destroy its own receiver.
        if (withAim && r.IsLive()) c->OnControllerAnalog(XPlatButton::Rotate, XPlatInput::AimDirection(), pointer);
        if (r.IsLive()) ButtonEvents(c);
    }
}

void InputHandler::ButtonEvents(IRemoteControllerReceiver* receiver) {
    using B = XPlatButton;
    // Back is sent before the mode test, so it also works with touch or mouse.
    if (XPlatInput::GetButtonDown(B::Back)) receiver->OnControllerButton(B::Back, true);
    if (!XPlatInputManager::Instance()->IsInControllerMode()) return;
    struct Test {
        B button;
        bool down;
    };
    // Buttons hit in the same frame are reported in this order. Retry, Cycle and Settings are
    // reported on press only.
    static const Test tests[] = {
        {B::Primary, true},       {B::Primary, false},      {B::Retry, true},        {B::Cycle, true},
        {B::Interactive1, true},  {B::Interactive2, true},  {B::Interactive1, false}, {B::Interactive2, false},
        {B::Settings, true},      {B::Left, true},          {B::Left, false},        {B::Right, true},
        {B::Right, false},        {B::Up, true},            {B::Up, false},          {B::Down, true},
        {B::Down, false},
    };
    for (const Test& t : tests) {
        bool hit = t.down ? XPlatInput::GetButtonDown(t.button) : XPlatInput::GetButtonUp(t.button);
        if (hit) receiver->OnControllerButton(t.button, t.down);
    }
}

void InputHandler::PinchStep() {
    auto eachPinch = [this](auto&& call) {
        for (const InputReceiver& r : _currentReceivers)
            if (IRemotePinchReceiver* p = r.PinchReceiver(); p && r.IsLive()) call(p);
    };
    // The editor takes the two-finger path even under a console profile.
    bool twoFinger = !GameManager::IsConsolePlatform() || Application::isEditor();
    if (twoFinger) {
        // This is the change measured in the previous frame, as the new measurement comes at the
        // end. When a finger lifts, it still holds the last value with both down, which PinchEnd
        // needs.
        float d = _touchDistanceDelta;
        float s = d >= 0 ? 1.0f : -1.0f;
        bool two = Input::touchCount() == 2;
        if (two && std::fabs(d) > kPinchDeadZone_px && !_pinching) {
            eachPinch([](IRemotePinchReceiver* p) { p->PinchStart(); });
            _pinching = true;
        }
        if (two && _pinching) {
            // Takes the dead zone off towards zero and drops the fraction: fingers that start 200
            // pixels apart and spread to 263.4 give 13, and closing to 136.6 gives -13.
            float amount = std::trunc(d - kPinchDeadZone_px * s);
            eachPinch([amount](IRemotePinchReceiver* p) { p->PinchUpdate(amount); });
        }
        // The test is for exactly two touches, so a third finger ends the pinch just as lifting
        // one does.
        if (!two && _pinching) {
            float amount = std::trunc(d) - kPinchDeadZone_px * s;
            eachPinch([amount](IRemotePinchReceiver* p) { p->PinchEnd(amount); });
            _pinching = false;
        }
        if (!two) {
            _initialTouchDistance = -1.0f;
            _touchDistanceDelta = 0.0f;
            return;
        }
        float distance = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
        // -1 marks that no start distance has been taken, a value no real distance can have. The
        // first frame with two fingers sets it, which makes the change 0.
        if (_initialTouchDistance <= -1.0f) _initialTouchDistance = distance;
        _touchDistanceDelta = distance - _initialTouchDistance;
        return;
    }

    // Console: the Pinch button and the pointer's travel since it went down.
    enum { None, Begin, Change, End } what = None;
    Vector3 pointer = XPlatInput::MousePosition();
    if (XPlatInput::GetButtonDown(XPlatButton::Pinch)) {
        _pinching = true;
        _previousPos = pointer;
        what = Begin;
    } else if (XPlatInput::GetButtonUp(XPlatButton::Pinch)) {
        _pinching = false;
        what = End;
    } else if (XPlatInput::GetButton(XPlatButton::Pinch)) {
        _touchDistanceDelta = Vector2::Distance(Vector2(_previousPos.x, _previousPos.y), Vector2(pointer.x, pointer.y));
        what = Change;
    }
    if (what == None) return;
    float d = _touchDistanceDelta;
    // Travel is a distance and so not negative: 80 pixels since the press gives 30, and 20 gives
    // -30. The start is not held back by the dead zone here.
    float amount = d - kPinchDeadZone_px * (d >= 0 ? 1.0f : -1.0f);
    eachPinch([&](IRemotePinchReceiver* p) {
        if (what == Begin) p->PinchStart();
        else if (what == Change) p->PinchUpdate(amount);
        else p->PinchEnd(amount);
    });
}

void InputHandler::TapStep() {
    enum { None, Begin, Change, End } what = None;
    bool console = GameManager::IsConsolePlatform();
    int touches = Input::touchCount();
    auto fromPrimary = [&] {
        // The press is tested before the held state, so a frame in which both are true counts as
        // the beginning.
        if (XPlatInput::GetButtonDown(XPlatButton::Primary)) what = Begin;
        else if (XPlatInput::GetButtonUp(XPlatButton::Primary)) what = End;
        else if (XPlatInput::GetButton(XPlatButton::Primary)) what = Change;
    };
    // Whatever is neither Begin nor Change is treated as the end, so callers must return on None
    // first.
    auto tap = [&](IRemoteTapReceiver* t, Vector2 at) {
        if (what == Begin) t->TapStart(at);
        else if (what == Change) t->TapUpdate(at);
        else t->TapEnd(at);
    };

    if (console) {
        fromPrimary();
        if (what == None) return;
        Vector2 pointer = Pointer();
        for (const InputReceiver& r : _currentReceivers)
            if (IRemoteTapReceiver* t = r.TapReceiver(); t && r.IsLive()) tap(t, pointer);
        return;
    }
    if (touches == 1) {
        Touch touch = Input::GetTouch(0);
        switch (touch.phase) {
            case TouchPhase::Began: what = Begin; break;
            case TouchPhase::Moved: what = Change; break;
            case TouchPhase::Ended: what = End; break;
            // Other phases, such as a finger at rest, send nothing and do not fall through to the
            // pointer path.
            default: return;
        }
        for (const InputReceiver& r : _currentReceivers) {
            if (_inputStopped) break;
            if (IRemoteTapReceiver* t = r.TapReceiver(); t && r.IsLive()) tap(t, touch.position);
        }
        // Returning here keeps a touch that the platform also reports as a primary press from
        // being sent twice.
        return;
    }
    // Past this point the primary button acts as the pointer, which a handheld uses only in the
    // editor.
    if (!(Application::isEditor() || !GameManager::IsHandheldPlatform())) return;
    fromPrimary();
    if (what == None) return;
    Vector2 pointer = Pointer();
    for (const InputReceiver& r : _currentReceivers) {
        if (_inputStopped) break;
        if (!r.IsLive()) continue;
        if (IRemoteTapReceiver* t = r.TapReceiver()) {
            tap(t, pointer);
        } else if (IRemoteMultiTapReceiver* m = r.MultiTapReceiver()) {
            // The pointer stands in for a finger here because MultiTouchStep sees real touches
            // only. Movement is not passed on, as these receivers are told of starts and ends.
            if (what == Begin) m->MultiTapStart(kPointerFinger, pointer);
            else if (what == End) m->MultiTapEnd(kPointerFinger, pointer);
        }
    }
}

void InputHandler::MultiTouchStep() {
    for (const Touch& touch : Input::touches()) {
        // Moves and the remaining phases are skipped. Unlike TapStep, this runs for any number of
        // touches and passes each one's own finger id, by which a receiver can pair a start with
        // its end.
        if (touch.phase != TouchPhase::Began && touch.phase != TouchPhase::Ended) continue;
        for (const InputReceiver& r : _currentReceivers) {
            IRemoteMultiTapReceiver* m = r.MultiTapReceiver();
            if (!m || !r.IsLive()) continue;
            if (touch.phase == TouchPhase::Began)
                m->MultiTapStart(touch.fingerId, touch.position);
            else
                m->MultiTapEnd(touch.fingerId, touch.position);
        }
    }
}

void InputHandler::FakeTouchStep() {
    auto each = [this](auto&& call) {
        for (const InputReceiver& r : _currentReceivers)
            if (IRemoteMultiTapReceiver* m = r.MultiTapReceiver(); m && r.IsLive()) call(m);
    };
    // Walking backwards keeps the lower indexes valid when an ended entry is erased.
    for (int i = static_cast<int>(_fakeInputs.size()) - 1; i >= 0; --i) {
        // The copied pointer keeps the input alive through the callbacks and the erase.
        std::shared_ptr<FakeInput> fake = _fakeInputs[i];
        switch (fake->FakeInputState()) {
            case FakeInput::FakeInputStates::Ended:
                each([&](IRemoteMultiTapReceiver* m) { m->MultiTapEnd(kFakeFinger, fake->position); });
                _fakeInputs.erase(std::find(_fakeInputs.begin(), _fakeInputs.end(), fake));
                break;
            case FakeInput::FakeInputStates::Started:
                each([&](IRemoteMultiTapReceiver* m) { m->MultiTapStart(kFakeFinger, fake->position); });
                fake->SetState(FakeInput::FakeInputStates::Pressed);
                break;
            case FakeInput::FakeInputStates::Pressed:
                break;
        }
    }
}

// ---- Hit tests ----

bool InputHandler::HitCheck(Vector2 pointerPosition, GameObject* targetObject, bool debug) {
    PointerEventData& pointer = SharedPointer();
    pointer.pointerId = -1;
    pointer.position = pointerPosition;
    std::vector<RaycastResult>& results = SharedResults();
    if (results.empty()) results.reserve(16);
    results.clear();
    EventSystem* events = EventSystem::current();
    // Without an event system nothing can be hit, so the answer is false.
    if (!events) return false;
    events->RaycastAll(pointer, results);
    if (debug)
        Debug::Log("hit: " + std::to_string(results.size()) + " looking for: " + (targetObject ? targetObject->name() : ""),
                   targetObject);
    // Looks through the whole hit list and not just its first entry, so a target covered by
    // something else still counts.
    for (const RaycastResult& hit : results) {
        GameObject* object = hit.gameObject.get();
        // Hits without an object are skipped, which also keeps a null target from matching one.
        if (!object) continue;
        if (debug) Debug::Log(object->name(), object);
        if (object == targetObject) return true;
    }
    return false;
}

bool InputHandler::ScreenSpaceHitCheck(const Bounds& bounds, const std::function<Vector3(const Vector3&)>& worldToScreen,
                                       Vector2 screenPosition) {
    Vector3 min = worldToScreen(bounds.min());
    Vector3 max = worldToScreen(bounds.max());
    Vector3 centre = worldToScreen(bounds.center);
    // Treats the target as a circle around its projected centre. Corners that project to (100,
    // 100) and (160, 180) at equal depth are 100 apart, so positions less than 50 from the centre
    // hit.
    float reach = Vector3::Distance(min, max) * 0.5f;
    return Vector2::Distance(Vector2(centre.x, centre.y), screenPosition) < reach;
}

bool InputHandler::ScreenSpaceHitCheck(GameObject* targetObject, Vector2 screenPosition) {
    // What the object draws, else its solid shape, else nothing to measure.
    Bounds bounds;
    if (targetObject) {
        if (const auto* renderer = targetObject->GetComponent<Engine::Renderer>())
            bounds = renderer->bounds();
        else if (const auto* collider = targetObject->GetComponent<Engine::Collider>())
            bounds = collider->bounds();
    }
    // Compares the squared length, so extents shorter than about 0.00001 count as no shape.
    if (bounds.extents.sqrMagnitude() < 9.9999994e-11f) {
        Debug::LogWarning("trying to check for object with no collider or renderer", targetObject);
        return false;
    }
    const Zephyn::CameraController* controller = Zephyn::CameraController::Instance();
    const Engine::Camera* camera = controller ? controller->Camera() : nullptr;
    if (!camera) {
        Debug::LogWarning("no camera found");
        return false;
    }
    // The lambda holds a plain camera pointer, which is fine because it is used only during this
    // call.
    return ScreenSpaceHitCheck(bounds, [camera](const Vector3& p) { return camera->WorldToScreenPoint(p); },
                               screenPosition);
}

}  // namespace Heddlow

ZE_REGISTER(Heddlow::InputHandler)
