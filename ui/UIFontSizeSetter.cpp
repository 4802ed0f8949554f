/*
 * Looks up the label and the font handler once, sizes the label for its paragraph style, and does
 * so again at each onTextSizeUpdate until the component is destroyed.
 */
#include "ui/UIFontSizeSetter.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIFontSizeSetter)

void UIFontSizeSetter::Start() {
    // Keeps a repeated call from adding the listener twice.
    if (_isInit) return;
    _isInit = true;
    _textLabel = Engine::Ref<Engine::Text>(GetComponent<Engine::Text>());
    FontHandler* fonts = FontHandler::Instance();
    if (!fonts) return;
    _fontHandler = Engine::Ref<FontHandler>(fonts);
    fonts->onTextSizeUpdate.Add(this, &UIFontSizeSetter::UpdateSize);
    UpdateSize();
}

void UIFontSizeSetter::UpdateSize() {
    const FontHandler* fonts = _fontHandler.get();
    if (Engine::Text* label = _textLabel.get(); label && fonts)
        label->fontSize = static_cast<float>(fonts->GetFontSize(fontParagraphStyle));
}

void UIFontSizeSetter::OnDestroy() {
    // Takes the listener off so the handler doesn't call into a destroyed component.
    if (FontHandler* fonts = _fontHandler.get()) fonts->onTextSizeUpdate.Remove(this, &UIFontSizeSetter::UpdateSize);
}

}  // namespace Zephyn::UI
