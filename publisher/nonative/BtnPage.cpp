/*
 * Links page tabs and pages through one event: a click dispatches the button's index, and the
 * listening buttons and pages each compare it with their own. Listeners register in Awake and have
 * to unregister in OnDestroy, because the bus holds plain pointers to them.
 */
#include "publisher/nonative/BtnPage.h"

#include <any>

#include "engine/content/TypeRegistry.h"

namespace VexorSDK {

ZE_REGISTER(VexorSDK::BtnPage)
ZE_REGISTER(VexorSDK::Page)

std::optional<int> PageIndexOf(const ClientEventParams& param) {
    if (param.empty()) return std::nullopt;
    // The pointer form of any_cast yields null for another type instead of throwing, so a
    // parameter that is not an int counts as no index.
    if (const int* index = std::any_cast<int>(&param[0])) return *index;
    return std::nullopt;
}

void BtnPage::Awake() {
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ShowPagePanel, this);
    if (Engine::Button* button = Btn.get())
        button->onClick.Add([self = Engine::Ref<BtnPage>(this)] {
            if (BtnPage* page = self.get())
                EventManager::Instance().DispatchClientEvent(ClientEventType::ShowPagePanel, {page->Index});
        });
}

void BtnPage::OnDestroy() {
    if (EventManager::Exists())
        EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ShowPagePanel, this);
}

void BtnPage::OnClientEventHandler(ClientEventType type, const ClientEventParams& param) {
    if (type != ClientEventType::ShowPagePanel) return;
    if (Engine::GameObject* mark = ObjSelected.get()) mark->SetActive(PageIndexOf(param) == Index);
}

void Page::Awake() { EventManager::Instance().RegisterClientEventListener(ClientEventType::ShowPagePanel, this); }

void Page::OnDestroy() {
    if (EventManager::Exists())
        EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ShowPagePanel, this);
}

void Page::OnClientEventHandler(ClientEventType type, const ClientEventParams& param) {
    // A page hidden here stays registered until OnDestroy, so a later event can show it again.
    if (type == ClientEventType::ShowPagePanel) gameObject()->SetActive(PageIndexOf(param) == Index);
}

}  // namespace VexorSDK
