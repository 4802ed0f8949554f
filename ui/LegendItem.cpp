/*
 * Takes one legend line through parking, waiting and sliding. Init places it to the left and
 * subscribes to locale changes, AnimIn starts the clock, and Update moves the line until it rests
 * at idlePosition. _delayCounter doubles as the state: negative means idle, zero or more means
 * waiting or sliding. The locale subscription ends through RemoveItem or OnDestroy.
 */
#include "ui/LegendItem.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "foundation/utilities/Easing.h"

namespace Zephyn::UI::Switch {

ZE_REGISTER(Zephyn::UI::Switch::LegendItem)

namespace {
constexpr float kParkOffset = -360.0f;
constexpr float kSlideSeconds = 0.2f;

Engine::RectTransform* Rect(const Engine::Component* c) { return c->GetComponent<Engine::RectTransform>(); }
}  // namespace

void LegendItem::Init(const LegendData& legendData, Engine::Vector2 position) {
    _delayCounter = -1.0f;
    idlePosition = position;
    if (Engine::RectTransform* rect = Rect(this)) rect->SetAnchoredPosition(position + Engine::Vector2(kParkOffset, 0.0f));
    _currentData = legendData;
    RefreshText();
    // Zero means not subscribed, so a second Init keeps the existing handler. That handler reads
    // _currentData when it runs and so shows the newer record.
    if (_localeToken == 0) {
        Engine::Ref<LegendItem> self(this);
        _localeToken = Engine::Localization::SelectedLocaleChanged().Add([self](const Engine::Locale&) {
            if (LegendItem* item = self.get()) item->RefreshText();
        });
    }
}

void LegendItem::RefreshText() {
    Engine::Text* text = textField.get();
    if (!text) return;
    std::string name;
    // A line whose name is missing from the tables still shows its button.
    try {
        if (!_currentData.name().IsEmpty()) name = _currentData.name().GetLocalizedString();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error, this);
    }
    text->SetText(ButtonIconHandler::GetSpriteString(_currentData.button()) + " " + name);
}

void LegendItem::AnimIn(float delay) {
    // The start is read from the rect, so the caller must place the line before calling AnimIn.
    if (Engine::RectTransform* rect = Rect(this)) _startPosition = rect->anchoredPosition();
    _delayDuration = delay;
    _delayCounter = 0.0f;
    _animCounter = 0.0f;
}

void LegendItem::SetColor(const Engine::Color& color) {
    if (Engine::Text* text = textField.get()) text->color = color;
}

void LegendItem::RemoveItem() {
    StopListening();
    Destroy(gameObject());
}

void LegendItem::Update() {
    if (_delayCounter < 0.0f) return;
    const float dt = Engine::Time::deltaTime();
    _delayCounter += dt;
    if (_delayCounter <= _delayDuration) return;
    // The frame that crosses the delay adds its whole dt to the slide. With a delay of 0.8 the
    // line starts once the counter exceeds 0.8 and settles about 0.2 seconds later.
    _animCounter += dt;
    Engine::RectTransform* rect = Rect(this);
    if (!rect) return;
    const float t = Engine::Mathf::Clamp01(Heddlow::Utilities::Easing::SineEaseOut(_animCounter, 0.0f, 1.0f, kSlideSeconds));
    rect->SetAnchoredPosition(_startPosition + (idlePosition - _startPosition) * t);
    // The exact rest position is written at the end, and the negative counter stops further
    // updates and makes IsAnimating false.
    if (_animCounter > kSlideSeconds) {
        rect->SetAnchoredPosition(idlePosition);
        _delayCounter = -1.0f;
    }
}

void LegendItem::StopListening() {
    if (_localeToken == 0) return;
    Engine::Localization::SelectedLocaleChanged().Remove(_localeToken);
    _localeToken = 0;
}

void LegendItem::OnDestroy() { StopListening(); }

}  // namespace Zephyn::UI::Switch
