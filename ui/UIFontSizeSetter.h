#pragma once
// Keeps the font size of the text on its object in step with the player's text-size preset.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/settings/FontHandler.h"

namespace Zephyn::UI {

class UIFontSizeSetter : public Engine::Behaviour {
    ZE_OBJECT(UIFontSizeSetter, "Zephyn.UI.UIFontSizeSetter", Engine::Behaviour)

public:
    FontHandler::FontParagraphStyles fontParagraphStyle = FontHandler::FontParagraphStyles::NormalText;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("fontParagraphStyle", fontParagraphStyle);
    }

    void Start() override;
    void OnDestroy() override;

private:
    void UpdateSize();

    bool _isInit = false;
    Engine::Ref<Engine::Text> _textLabel;
    Engine::Ref<FontHandler> _fontHandler;
};

}  // namespace Zephyn::UI
