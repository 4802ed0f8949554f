#pragma once
// A short message over the screen ("no advert available"). How long it stays and how it hides are
// the panel's own authored behaviour.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "publisher/SceneSingleton.h"

class ToastMgr : public SceneSingleton<ToastMgr> {
    ZE_OBJECT(ToastMgr, "ToastMgr", SceneSingleton<ToastMgr>)

public:
    Engine::Ref<Engine::Text> toastText;
    Engine::Ref<Engine::GameObject> panel;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("toastText", toastText);
        v("panel", panel);
    }

    // Any thread: the panel shows mess in the next frame's dispatch. The callback is not used.
    void Show(const std::string& mess, std::function<void()> callback = {});
};
