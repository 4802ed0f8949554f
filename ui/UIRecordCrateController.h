#pragma once
// The record crate's panel: it opens by growing its background to the canvas height, and closes
// by shrinking it again. Part of every layout; the record-crate state opens and closes it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/input/RemoteReceivers.h"

namespace Zephyn {
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::UI {

class UIRecordCrateController : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(UIRecordCrateController, "Zephyn.UI.UIRecordCrateController", Engine::Behaviour)

public:
    // The panel's content.
    Engine::Ref<Engine::RectTransform> recordsPanel;
    // Grows when the crate opens.
    Engine::Ref<Engine::RectTransform> backgroundTransform;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOpen;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioClose;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOnLoad;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("recordsPanel", recordsPanel);
        v("backgroundTransform", backgroundTransform);
        v("audioOpen", audioOpen);
        v("audioClose", audioClose);
        v("audioOnLoad", audioOnLoad);
    }

    // Takes the canvas above the panel.
    void Init();
    void Show();
    // instant: closed at once, without sound.
    void Hide(bool instant);

    bool IsOpen() const { return _isOpen; }
    bool IsLoading() const { return _loadingRecord; }
    bool IsFullyOpen = false;
    Engine::Canvas* GetCanvas() const { return _canvas.get(); }

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    void OnDestroy() override;

private:
    bool _isOpen = false;
    bool _isInit = false;
    bool _loadingRecord = false;
    Engine::Ref<Engine::Canvas> _canvas;
};

}  // namespace Zephyn::UI
