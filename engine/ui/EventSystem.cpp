/*
 * Turns a touch or mouse button 0 into down, drag, up and click calls on UI components. Update
 * reads the input and feeds Press, Move and Release in that order. Press casts at the pointer and
 * fixes the receivers for the whole gesture; Move and Release use those, and CancelPress ends it
 * without telling them. The enabled systems and the raycasters are shared by all instances, and
 * only the current system handles input.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {
struct EventState {
    std::vector<Ref<EventSystem>> enabled;
    std::vector<UIRaycaster*> raycasters;
};
EventState& E() {
    static EventState e;
    return e;
}
const bool registered = [] {
    // Raycasters stay: they may register just once, at start-up, as the one for canvases does.
    Runtime::AddResetHook([] { E().enabled.clear(); });
    return true;
}();
}  // namespace

EventSystem* EventSystem::current() {
    auto& list = E().enabled;
    // Newest first, so the system enabled last wins; dead entries are skipped.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (EventSystem* e = it->get()) return e;
    return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    results.clear();
    // A copy, so the loop is unaffected if a raycaster registers or unregisters one meanwhile.
    auto raycasters = E().raycasters;
    for (UIRaycaster* r : raycasters) r->Raycast(pointer, results);
    // Greatest depth first; equal depths keep the order in which they were reported.
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    PointerEventData pointer;
    pointer.position = screenPoint;
    std::vector<RaycastResult> results;
    RaycastAll(pointer, results);
    return results;
}

void EventSystem::RegisterRaycaster(UIRaycaster* raycaster) {
    if (raycaster && std::find(E().raycasters.begin(), E().raycasters.end(), raycaster) == E().raycasters.end())
        E().raycasters.push_back(raycaster);
}

void EventSystem::UnregisterRaycaster(UIRaycaster* raycaster) { std::erase(E().raycasters, raycaster); }

void EventSystem::OnEnable() {
    std::erase_if(E().enabled, [this](const Ref<EventSystem>& r) { return r.raw() == this || !r; });
    E().enabled.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(E().enabled, [this](const Ref<EventSystem>& r) { return r.raw() == this || !r; });
    // Otherwise a press in progress would still be held when the system is enabled again.
    CancelPress();
}

namespace {
// The nearest enabled component at or above object that answers H.
template <class H>
Behaviour* ReceiverOf(GameObject* object) {
    // Goes up from the hit, so a press on a button's label reaches the button. A null object gives
    // null.
    for (GameObject* o = object; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
        for (auto& c : o->components()) {
            auto* b = ObjectCast<Behaviour>(c.get());
            if (b && b->IsAlive() && b->isActiveAndEnabled() && dynamic_cast<H*>(b)) return b;
        }
    return nullptr;
}

// Checked again at each call, because the receiver may have been disabled or destroyed since the
// press.
template <class H>
H* Live(const Ref<Behaviour>& receiver) {
    Behaviour* b = receiver.get();
    return b && b->isActiveAndEnabled() ? dynamic_cast<H*>(b) : nullptr;
}
}  // namespace

GameObject* EventSystem::pressedObject() const { return _pressing ? _pressedHit.get() : nullptr; }

void EventSystem::Update() {
    if (current() != this) return;
    PointerEventData pointer;
    bool down = false, up = false, held = false;
    if (Input::touchCount() > 0) {
        // The first finger drives the controls; others are left to the game.
        const Touch* touch = nullptr;
        // During a press only the finger that began it matches; otherwise the first touch is
        // taken.
        for (const Touch& t : Input::touches())
            if (_pressing ? t.fingerId == _pointerId : true) {
                touch = &t;
                break;
            }
        if (!touch) {
            // The finger that pressed went away without an end: the press is lost.
            CancelPress();
            return;
        }
        pointer.pointerId = touch->fingerId;
        pointer.position = touch->position;
        down = touch->phase == TouchPhase::Began;
        up = touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
        held = !down && !up;
    } else {
        // -1 stands for the mouse, which tells its presses apart from those of a finger.
        pointer.pointerId = -1;
        const Vector3 p = Input::mousePosition();
        pointer.position = Vector2(p.x, p.y);
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
        held = Input::GetMouseButton(0) && !down;
        // A press released between two frames is both down and up in one frame.
        if (down && !Input::GetMouseButton(0)) up = true;
        if (_pressing && _pointerId != -1) {
            // The finger that pressed went away without an end: the press is lost.
            CancelPress();
            return;
        }
    }
    if (down) {
        if (_pressing) CancelPress();
        Press(pointer);
    }
    if (!_pressing || pointer.pointerId != _pointerId) return;
    // Comes before Release, so the last movement still counts towards a drag.
    if (held || up) Move(pointer);
    if (up) Release(pointer);
}

void EventSystem::Press(const PointerEventData& at) {
    std::vector<RaycastResult> hits;
    RaycastAll(at, hits);
    GameObject* hit = nullptr;
    for (const RaycastResult& r : hits)
        if ((hit = r.gameObject.get())) break;
    // A press over nothing is tracked too, with empty receivers.
    _pressing = true;
    _pointerId = at.pointerId;
    _pressPosition = _lastPosition = at.position;
    _dragging = false;
    _pressedHit = Ref<GameObject>(hit);
    // Each is looked up separately, so one press can serve a button's click and a drag handler
    // further up.
    _downReceiver = Ref<Behaviour>(ReceiverOf<IPointerDownHandler>(hit));
    _upReceiver = Ref<Behaviour>(ReceiverOf<IPointerUpHandler>(hit));
    _clickReceiver = Ref<Behaviour>(ReceiverOf<IPointerClickHandler>(hit));
    _dragReceiver = Ref<Behaviour>(ReceiverOf<IDragHandler>(hit));
    PointerEventData e = at;
    e.pressPosition = _pressPosition;
    if (auto* h = Live<IPointerDownHandler>(_downReceiver)) h->OnPointerDown(e);
}

void EventSystem::Move(const PointerEventData& at) {
    if (at.position == _lastPosition) return;
    PointerEventData e = at;
    e.pressPosition = _pressPosition;
    // Taken before _lastPosition moves on, or it would be zero.
    e.delta = at.position - _lastPosition;
    _lastPosition = at.position;
    // Stays set once reached, even if the pointer comes back. With a threshold of 10, a press at
    // (100, 100) becomes a drag at (106, 108), exactly 10 away.
    if (!_dragging && Vector2::Distance(at.position, _pressPosition) >= pixelDragThreshold) _dragging = true;
    e.dragging = _dragging;
    if (_dragging)
        if (auto* h = Live<IDragHandler>(_dragReceiver)) h->OnDrag(e);
}

void EventSystem::Release(const PointerEventData& at) {
    PointerEventData e = at;
    e.pressPosition = _pressPosition;
    e.dragging = _dragging;
    // Copied out because CancelPress clears the fields. The press ends before the handlers run, so
    // they already see pressedObject as null.
    Ref<Behaviour> up = _upReceiver, click = _clickReceiver, drag = _dragReceiver;
    const bool dragged = _dragging && drag;
    CancelPress();
    if (auto* h = Live<IPointerUpHandler>(up)) h->OnPointerUp(e);
    // A drag that moved a control is not also a click on it.
    if (dragged && click.get() == drag.get()) return;
    // Cast again at the release point: the same click receiver must be found there, so sliding off
    // a control drops its click, while moving from its label to its icon does not.
    std::vector<RaycastResult> hits;
    RaycastAll(at, hits);
    GameObject* hit = nullptr;
    for (const RaycastResult& r : hits)
        if ((hit = r.gameObject.get())) break;
    if (click && ReceiverOf<IPointerClickHandler>(hit) == click.get())
        if (auto* h = Live<IPointerClickHandler>(click)) h->OnPointerClick(e);
}

void EventSystem::CancelPress() {
    _pressing = false;
    _pointerId = -1;
    _dragging = false;
    _pressedHit.Reset();
    _downReceiver.Reset();
    _upReceiver.Reset();
    _clickReceiver.Reset();
    _dragReceiver.Reset();
}

}  // namespace Engine

ZE_REGISTER(Engine::EventSystem)
