#pragma once
// One page of the description panel: a text page, or the link page that opens the system's web
// link on a tap.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/input/RemoteReceivers.h"

namespace Zephyn::UI {

class UIDescriptionBlob : public Engine::Behaviour, public Heddlow::IRemoteTapReceiver {
    ZE_OBJECT(UIDescriptionBlob, "Zephyn.UI.UIDescriptionBlob", Engine::Behaviour)

public:
    Engine::Ref<Engine::ContentSizeFitter> contentSizeFitter;
    Engine::Ref<Engine::Text> pageText;
    // The label of the link page.
    Engine::LocalizedString furtherExploreText;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("contentSizeFitter", contentSizeFitter);
        v("pageText", pageText);
        v("furtherExploreText", furtherExploreText);
    }

    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }
    // The page's size and anchored position.
    void Init(Engine::Vector2 boxSize, Engine::Vector2 position);
    void SetText(const std::string& text);
    // Makes this the link page: it shows its label and takes taps from now on.
    void SetupLink(const std::string& link);
    const std::string& Link() const { return _link; }

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override { (void)position; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string _link;
    float _starXPos = 0.0f;
    bool _tapDown = false;
};

}  // namespace Zephyn::UI
