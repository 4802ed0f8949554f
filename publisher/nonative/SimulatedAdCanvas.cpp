/*
 * Ties client events to canvas visibility: Awake subscribes a canvas to the types its subclass
 * lists, the handler turns an arriving event into Show or Hide, and OnDestroy takes the
 * subscriptions back. The two lists are asked for afresh at each of these points, so a subclass
 * must return the same types for the whole life of the canvas. The reward canvas also raises the
 * reward callback when closed, and the icon canvas moves its child after being shown.
 */
#include "publisher/nonative/SimulatedAdCanvas.h"

#include <any>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "publisher/VexorSDKManager.h"

namespace VexorSDK {

ZE_REGISTER(VexorSDK::UiCanvas_Banner)
ZE_REGISTER(VexorSDK::UiCanvas_BigNative)
ZE_REGISTER(VexorSDK::UiCanvas_Inters)
ZE_REGISTER(VexorSDK::UiCanvas_RewardVideo)
ZE_REGISTER(VexorSDK::UiCanvas_Icon)
ZE_REGISTER(VexorSDK::UiCanvas_Setting)

void SimulatedAdCanvas::Awake() {
    EventManager& events = EventManager::Instance();
    for (ClientEventType type : ShowEvents()) events.RegisterClientEventListener(type, this);
    for (ClientEventType type : HideEvents()) events.RegisterClientEventListener(type, this);
    if (Engine::Transform* close = transform()->Find(ClosePath))
        if (auto* button = close->gameObject()->GetComponent<Engine::Button>()) button->onClick.Add(this, &SimulatedAdCanvas::Close);
    if (auto* group = GetComponent<Engine::CanvasGroup>()) group->alpha = 1.0f;
    // Brings the flag and the canvas component to the same hidden state, whatever the scene had
    // set.
    Hide();
}

void SimulatedAdCanvas::OnDestroy() {
    // With the event manager already gone there is nothing to unregister from, and asking for
    // Instance() could bring a new one into being during teardown.
    if (!EventManager::Exists()) return;
    EventManager& events = EventManager::Instance();
    for (ClientEventType type : ShowEvents()) events.UnRegisterClientEventListener(type, this);
    for (ClientEventType type : HideEvents()) events.UnRegisterClientEventListener(type, this);
}

void SimulatedAdCanvas::Show() {
    _shown = true;
    if (auto* canvas = GetComponent<Engine::Canvas>()) canvas->SetEnabled(true);
}

void SimulatedAdCanvas::Hide() {
    _shown = false;
    if (auto* canvas = GetComponent<Engine::Canvas>()) canvas->SetEnabled(false);
}

void SimulatedAdCanvas::OnClientEventHandler(ClientEventType type, const ClientEventParams& param) {
    // Show types are checked first, so a type listed in both sets would only ever show the canvas.
    // OnShown runs after Show(), when isShown() is already true.
    for (ClientEventType shows : ShowEvents())
        if (shows == type) {
            Show();
            OnShown(param);
            return;
        }
    for (ClientEventType hides : HideEvents())
        if (hides == type) {
            Hide();
            return;
        }
}

void UiCanvas_RewardVideo::Close() {
    VexorSDKInterface::Raise(VexorSDKManager::Interface().OnRewardVideo, std::string("1"));
    Hide();
}

void UiCanvas_Icon::OnShown(const ClientEventParams& param) {
    if (param.size() < 2) return;
    // The pointer form of any_cast gives null unless the stored type is exactly float, so an int
    // or double leaves the icon where it was instead of throwing. An event carrying 120.0f and
    // 80.0f puts it at (120, 80).
    const float* x = std::any_cast<float>(&param[0]);
    const float* y = std::any_cast<float>(&param[1]);
    if (!x || !y) return;
    Engine::Transform* icon = transform()->Find("Panel/AD");
    if (!icon) return;
    if (auto* rect = Engine::RectTransform::Of(icon)) rect->SetAnchoredPosition({*x, *y});
}

}  // namespace VexorSDK
