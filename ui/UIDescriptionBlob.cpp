/*
 * Places a page, fills its label and, once a link is set, turns a tap on the object into opening
 * that link. SetupLink registers the tap receiver; TapStart and TapEnd then work as a pair through
 * _tapDown and _starXPos, and disabling or destroying the page unregisters it.
 */
#include "ui/UIDescriptionBlob.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "foundation/input/InputHandler.h"
#include "ui/UIText.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIDescriptionBlob)

void UIDescriptionBlob::Init(Engine::Vector2 boxSize, Engine::Vector2 position) {
    if (Engine::RectTransform* rect = Rectangle()) {
        rect->SetSizeDelta(boxSize);
        rect->SetAnchoredPosition(position);
    }
}

void UIDescriptionBlob::SetText(const std::string& text) {
    if (Engine::Text* label = pageText.get()) label->SetText(text);
}

void UIDescriptionBlob::SetupLink(const std::string& link) {
    _link = link;
    SetText(Localized(furtherExploreText, this));
    Heddlow::InputHandler::AttachTapReceiver(this, 0);
}

void UIDescriptionBlob::TapStart(Engine::Vector2 position) {
    if (!Heddlow::InputHandler::HitCheck(position, gameObject())) return;
    _tapDown = true;
    _starXPos = position.x;
}

void UIDescriptionBlob::TapEnd(Engine::Vector2 position) {
    // The press must have begun on this object and moved less than 10 sideways: from x 200, a
    // release at 209 opens the link and one at 210 doesn't.
    if (_tapDown && std::fabs(position.x - _starXPos) < 10.0f) Engine::Application::OpenURL(_link);
    _tapDown = false;
}

void UIDescriptionBlob::OnDisable() { Heddlow::InputHandler::RemoveTapReceiver(this); }

void UIDescriptionBlob::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn::UI
