#pragma once
// The publisher's small panels: the hint panel (the current puzzle's hint picture), the more-games
// panel (store pages of three other products), and a behaviour that closes the panel it sits on.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class YuvoTipAdsPanelSetting : public Engine::Behaviour {
    ZE_OBJECT(YuvoTipAdsPanelSetting, "YuvoTipAdsPanelSetting", Engine::Behaviour)

public:
    Engine::Ref<Engine::Image> tipsImage;
    Engine::Ref<Engine::Button> backButton;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("tipsImage", tipsImage);
        v("backButton", backButton);
    }

    void ClosePanel();
    void Awake() override;
    // The picture belongs to the puzzle entered last, so it is read each time the panel opens.
    void OnEnable() override;
};

class YuvoMoreGamePanelSetting : public Engine::Behaviour {
    ZE_OBJECT(YuvoMoreGamePanelSetting, "YuvoMoreGamePanelSetting", Engine::Behaviour)

public:
    Engine::Ref<Engine::Button> backBtn;
    Engine::Ref<Engine::Button> gameBtn1;
    Engine::Ref<Engine::Button> gameBtn2;
    Engine::Ref<Engine::Button> gameBtn3;
    // The edition's store pages (each with its channel parameter); empty opens nothing.
    std::string url1;
    std::string url2;
    std::string url3;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("backBtn", backBtn);
        v("gameBtn1", gameBtn1);
        v("gameBtn2", gameBtn2);
        v("gameBtn3", gameBtn3);
        v("url1", url1);
        v("url2", url2);
        v("url3", url3);
    }

    void ClosePanel();
    // Opens the page in the system's browser. gameBtn1 is bound by the scene, not by the panel.
    void OpenUrl1();
    void OpenUrl2();
    void OpenUrl3();
    void Awake() override;

private:
    void Open(const std::string& url, const char* which);
};

class HidePanel : public Engine::Behaviour {
    ZE_OBJECT(HidePanel, "HidePanel", Engine::Behaviour)

public:
    void DeActive();
};
