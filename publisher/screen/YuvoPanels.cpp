/*
 * Connects the buttons of the publisher's panels to their actions. Buttons are bound once in
 * Awake, the hint picture is fetched anew on each enabling, and closing a panel means deactivating
 * the object it sits on.
 */
#include "publisher/screen/YuvoPanels.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "publisher/screen/YuvoManager.h"

ZE_REGISTER(YuvoTipAdsPanelSetting)
ZE_REGISTER(YuvoMoreGamePanelSetting)
ZE_REGISTER(HidePanel)

void YuvoTipAdsPanelSetting::Awake() {
    if (Engine::Button* back = backButton.get()) back->onClick.Add(this, &YuvoTipAdsPanelSetting::ClosePanel);
}

void YuvoTipAdsPanelSetting::OnEnable() {
    // Assigned even when the manager returns null, so the hint of an earlier puzzle does not stay
    // on the panel.
    if (Engine::Image* image = tipsImage.get()) image->sprite = YuvoManager::GetInstance()->GetTipPanelSprite();
}

void YuvoTipAdsPanelSetting::ClosePanel() { gameObject()->SetActive(false); }

void YuvoMoreGamePanelSetting::Awake() {
    if (Engine::Button* b = backBtn.get()) b->onClick.Add(this, &YuvoMoreGamePanelSetting::ClosePanel);
    if (Engine::Button* b = gameBtn2.get()) b->onClick.Add(this, &YuvoMoreGamePanelSetting::OpenUrl2);
    if (Engine::Button* b = gameBtn3.get()) b->onClick.Add(this, &YuvoMoreGamePanelSetting::OpenUrl3);
}

void YuvoMoreGamePanelSetting::ClosePanel() { gameObject()->SetActive(false); }

// The argument which only names the field in the warning; it has no part in choosing the page.
void YuvoMoreGamePanelSetting::Open(const std::string& url, const char* which) {
    if (url.empty()) {
        Engine::Debug::LogWarning(std::string("YuvoMoreGamePanelSetting: no store page is set for ") + which);
        return;
    }
    Engine::Application::OpenURL(url);
}

void YuvoMoreGamePanelSetting::OpenUrl1() { Open(url1, "url1"); }
void YuvoMoreGamePanelSetting::OpenUrl2() { Open(url2, "url2"); }
void YuvoMoreGamePanelSetting::OpenUrl3() { Open(url3, "url3"); }

// Deactivates the object that carries this behaviour, so it belongs on the panel's root.
void HidePanel::DeActive() { gameObject()->SetActive(false); }
