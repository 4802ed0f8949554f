#include "publisher/ToastMgr.h"

#include "engine/content/TypeRegistry.h"
#include "engine/platform/MainThreadDispatcher.h"

ZE_REGISTER(ToastMgr)

void ToastMgr::Show(const std::string& mess, std::function<void()> callback) {
    (void)callback;
    // The handle is only read on the main thread, where the step runs.
    Engine::Ref<ToastMgr> self(this);
    Engine::MainThreadDispatcher::Enqueue([self, mess] {
        ToastMgr* toast = self.get();
        if (!toast) return;
        if (Engine::GameObject* p = toast->panel.get()) p->SetActive(true);
        if (Engine::Text* t = toast->toastText.get()) t->SetText(mess);
    });
}
