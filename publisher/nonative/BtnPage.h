#pragma once
// Page tabs of the simulated service panels: a BtnPage button announces its page index as a
// ShowPagePanel event; every BtnPage marks itself selected and every Page shows itself exactly
// when the announced index is its own.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "publisher/nonative/ClientEvents.h"

namespace VexorSDK {

class BtnPage : public Engine::Behaviour, public IClientEventListener {
    ZE_OBJECT(BtnPage, "VexorSDK.BtnPage", Engine::Behaviour)

public:
    int Index = 0;
    Engine::Ref<Engine::Button> Btn;
    Engine::Ref<Engine::GameObject> ObjSelected;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("Index", Index);
        v("Btn", Btn);
        v("ObjSelected", ObjSelected);
    }

    void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override;
    void Awake() override;
    void OnDestroy() override;
};

class Page : public Engine::Behaviour, public IClientEventListener {
    ZE_OBJECT(Page, "VexorSDK.Page", Engine::Behaviour)

public:
    int Index = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("Index", Index);
    }

    void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override;
    void Awake() override;
    void OnDestroy() override;
};

// The page index carried by a ShowPagePanel event, or null when it carries none.
std::optional<int> PageIndexOf(const ClientEventParams& param);

}  // namespace VexorSDK
