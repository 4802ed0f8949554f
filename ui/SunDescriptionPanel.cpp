/*
 * Turns a list of descriptions into a horizontal strip of cloned pages with dots, and slides the
 * strip so that the selected page sits at x = 0. Both shows rebuild the strip and reset the shared
 * page index. Arrow keys, swipes and sticks then step the index without checking its range, and
 * SetSelectedPage clamps it and moves the pages. A swipe is split in two: the tap callbacks record
 * the pointer, and Update drags the pages by the difference. A planet's show attaches the input
 * receivers; hiding or destroying the panel removes them.
 */
#include "ui/SunDescriptionPanel.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioEventTrigger.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/SystemProgressPanel.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "ui/UIText.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystem.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::SunDescriptionPanel)

using Heddlow::Utilities::Ticker;

// The holder's width is measured once, by whichever of OnEnable or a show comes first; it is both
// the page width and the spacing between pages.
void SunDescriptionPanel::Init() {
    if (_isInit) return;
    _currentPageIndex = 0;
    _isInit = true;
    if (Engine::RectTransform* holder = textHolder.get()) _boxWidth = holder->rect().width;
    _boxHeight = 100.0f;
}

void SunDescriptionPanel::OnEnable() { Init(); }

// Needs Init to have run, since the page size comes from _boxWidth and _boxHeight. The height is
// the one SetSelectedPage last read, or 100 before that.
void SunDescriptionPanel::CreateDescriptionBlobs(const std::vector<Engine::LocalizedString>& descriptions,
                                                 const std::string& link) {
    _dots.clear();
    _descriptionBlobs.clear();
    // Whatever an earlier show left goes, whether or not the panel is on now.
    if (Engine::RectTransform* holder = dotsHolder.get())
        for (Engine::Image* dot : holder->GetComponentsInChildren<Engine::Image>(true))
            if (dot->gameObject() != holder->gameObject()) Destroy(dot->gameObject());
    if (Engine::RectTransform* holder = textHolder.get())
        for (UIDescriptionBlob* page : holder->GetComponentsInChildren<UIDescriptionBlob>(true)) Destroy(page->gameObject());

    const size_t n = descriptions.size();
    const Engine::Vector2 size(_boxWidth, _boxHeight);
    // Pages start right of every final slot, so the first selection slides them in. With two
    // descriptions and a width of 300 they start at 900, while the slots are 0, 300 and, for a
    // link page, 600.
    const Engine::Vector2 position(_boxWidth * float(n + 1), 0.0f);
    auto addDot = [this] {
        Engine::Image* source = navigationDotTemplate.get();
        Engine::RectTransform* holder = dotsHolder.get();
        if (!source || !holder) return;
        if (Engine::Image* dot = Engine::Instantiate(source, holder->transform())) _dots.emplace_back(dot);
    };
    auto addPage = [this, size, position](UIDescriptionBlob* source) -> UIDescriptionBlob* {
        Engine::RectTransform* holder = textHolder.get();
        if (!source || !holder) return nullptr;
        UIDescriptionBlob* page = Engine::Instantiate(source, holder->transform());
        if (!page) return nullptr;
        page->Init(size, position);
        _descriptionBlobs.emplace_back(page);
        return page;
    };
    for (const Engine::LocalizedString& description : descriptions) {
        addDot();
        if (UIDescriptionBlob* page = addPage(descriptionBlobTemplate.get())) page->SetText(Localized(description, this));
    }
    // The link page gets a dot too, because the number of dots sets how far the player can page. A
    // sun system's single page never gets here, so its link argument goes unused.
    if (!GameManager::InControllerMode() && !GameManager::IsConsolePlatform() && n >= 2) {
        addDot();
        if (UIDescriptionBlob* page = addPage(descriptionLinkTemplate.get())) page->SetupLink(link);
    }
}

void SunDescriptionPanel::LayOutFirstPage() {
    if (_descriptionBlobs.empty()) return;
    if (UIDescriptionBlob* page = _descriptionBlobs.front().get())
        if (Engine::ContentSizeFitter* fitter = page->contentSizeFitter.get()) fitter->SetLayout();
}

// Attaches no receivers, so swipes and sticks are not requested here; the arrow keys still work
// through Update. Without data the page list is empty and the delayed selection does nothing.
void SunDescriptionPanel::Show(SunSystem* sunSystem) {
    Init();
    _isShown = true;
    const SunSystemDataObject* data = sunSystem ? sunSystem->sunSystemData.get() : nullptr;
    Engine::Debug::Log("----------" + (sunSystem ? sunSystem->gameObject()->name() : std::string()));
    Engine::Debug::Log("----------" + (data ? data->name() : std::string()));
    gameObject()->SetActive(true);
    std::vector<Engine::LocalizedString> pages;
    if (data) pages.push_back(data->localizedSystemDescription);
    CreateDescriptionBlobs(pages, "");
    LayOutFirstPage();
    _currentPageIndex = 0;
    Engine::Ref<SunDescriptionPanel> self(this);
    Ticker::DelayedAction(0.5f, [self] {
        if (SunDescriptionPanel* panel = self.get()) panel->SetSelectedPage(false, true);
    });
}

void SunDescriptionPanel::Show(Planet* planet) {
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    Heddlow::InputHandler::AttachTapReceiver(this, 0);
    Init();
    _isShown = true;
    if (Engine::RectTransform* holder = dotsHolder.get()) holder->gameObject()->SetActive(true);
    const PlanetDataObject* data = planet ? planet->planetDataObject.get() : nullptr;
    std::string link;
    // The link belongs to the current sun system, not to the planet; it stays empty when any step
    // of the lookup is missing.
    if (GameHandler* root = GameHandler::UnsafeInstance())
        if (SunSystem* system = root->CurrentSunSystem())
            if (const SunSystemDataObject* systemData = system->sunSystemData.get()) link = systemData->externalLink;
    CreateDescriptionBlobs(data ? data->GetLocalizedDescriptions() : std::vector<Engine::LocalizedString>{}, link);
    gameObject()->SetActive(true);
    _currentPageIndex = 0;
    SetSelectedPage(false, true);
}

// Settles the index after a caller has stepped it, then repaints the dots and places the pages.
// Callers may overshoot: with three dots, index 3 becomes 2, the sound is skipped, and the pages
// still slide back to their slots, which undoes a drag past the end.
void SunDescriptionPanel::SetSelectedPage(bool playSound, bool animate) {
    if (_descriptionBlobs.empty()) return;
    // The dots set the range, so without dots the index stays 0. The later min against the page
    // count keeps the index valid when a dot has no page.
    const int last = std::max(0, int(_dots.size()) - 1);
    const int clampedIndex = std::clamp(_currentPageIndex, 0, last);
    const bool clamped = clampedIndex != _currentPageIndex;
    _currentPageIndex = std::min(clampedIndex, int(_descriptionBlobs.size()) - 1);
    if (UIDescriptionBlob* current = _descriptionBlobs[size_t(_currentPageIndex)].get())
        if (Engine::RectTransform* rect = current->Rectangle()) _boxHeight = rect->rect().height;
    for (size_t i = 0; i < _dots.size(); ++i)
        if (Engine::Image* dot = _dots[i].get())
            dot->color = int(i) == _currentPageIndex ? Engine::Color(1, 1, 1, 1) : Engine::Color(1, 1, 1, 0.1f);
    if (animate) {
        // Done after the index is settled, because TextFieldHeight answers for the page the index
        // names.
        if (UIGroupBase* group = UIHandler::CurrentUI())
            if (SystemProgressPanel* list = group->planetProgressPanel.get()) list->UpdatePosition();
        if (playSound && !clamped)
            if (AudioSystem::AudioEventTrigger* sound = audioChangeInfoPage.get()) sound->OnPlay(gameObject());
    }
    for (size_t i = 0; i < _descriptionBlobs.size(); ++i) {
        UIDescriptionBlob* page = _descriptionBlobs[i].get();
        Engine::RectTransform* rect = page ? page->Rectangle() : nullptr;
        if (!rect) continue;
        // Slots are relative to the selected page: with a width of 300 and index 1, pages 0, 1 and
        // 2 go to -300, 0 and 300. The cast to int keeps the difference signed for pages on the
        // left.
        const Engine::Vector2 target(_boxWidth * float(int(i) - _currentPageIndex), 0.0f);
        if (!animate) {
            rect->SetAnchoredPosition(target);
            continue;
        }
        // The slide starts from wherever the page is now, so a released drag continues from the
        // finger's last offset.
        const Engine::Vector2 start = rect->anchoredPosition();
        Engine::Ref<Engine::RectTransform> ref(rect);
        Ticker::Tween(0.2f, &Heddlow::Utilities::Easing::SineEaseOut, [ref, start, target](float t) {
            if (Engine::RectTransform* r = ref.get()) r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(start, target, t));
        });
    }
}

void SunDescriptionPanel::Hide() {
    // Ends a drag cut short by hiding, so Update does not go on dragging at the next show. The
    // pages are kept until a later show replaces them.
    _buttonDown = false;
    _isShown = false;
    gameObject()->SetActive(false);
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    Heddlow::InputHandler::RemoveTapReceiver(this);
}

void SunDescriptionPanel::ClearText() {
    for (const auto& ref : _descriptionBlobs)
        if (UIDescriptionBlob* page = ref.get()) {
            page->SetText("");
            if (Engine::RectTransform* rect = page->Rectangle())
                rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 0.0f);
        }
}

// Reads the live rectangle rather than _boxHeight. The -1000 also covers a page or rectangle that
// is gone, so callers must treat it as no height.
float SunDescriptionPanel::TextFieldHeight() const {
    if (_descriptionBlobs.empty()) return -1000.0f;
    const size_t index = size_t(std::clamp(_currentPageIndex, 0, int(_descriptionBlobs.size()) - 1));
    const UIDescriptionBlob* page = _descriptionBlobs[index].get();
    const Engine::RectTransform* rect = page ? page->Rectangle() : nullptr;
    return rect ? rect->rect().height : -1000.0f;
}

void SunDescriptionPanel::Update() {
    if (Engine::Input::GetKeyUp(Engine::KeyCode::RightArrow)) {
        ++_currentPageIndex;
        SetSelectedPage(true, true);
    }
    if (Engine::Input::GetKeyUp(Engine::KeyCode::LeftArrow)) {
        --_currentPageIndex;
        SetSelectedPage(true, true);
    }
    if (!_buttonDown) return;
    // The pages move by the pointer's travel since the last frame, so several TapUpdate calls in
    // one frame add up to one move.
    const float dx = _pointerPositionX - _prevPointerXPosition;
    _prevPointerXPosition = _pointerPositionX;
    if (dx == 0.0f) return;
    for (const auto& ref : _descriptionBlobs)
        if (UIDescriptionBlob* page = ref.get())
            if (Engine::RectTransform* rect = page->Rectangle())
                rect->SetAnchoredPosition(rect->anchoredPosition() + Engine::Vector2(dx, 0.0f));
}

// Accepts a swipe that starts in the lowest 15% of the screen: at a height of 1000, y = 140 starts
// one and y = 160 does not. Both pointer fields are reset here so that the first Update sees no
// jump from an earlier swipe.
void SunDescriptionPanel::TapStart(Engine::Vector2 position) {
    const float height = float(std::max(1, Engine::Screen::height()));
    if (position.y / height > 0.15f) return;
    _buttonDown = true;
    _buttonDownXPosition = position.x;
    _prevPointerXPosition = position.x;
    _pointerPositionX = position.x;
}

void SunDescriptionPanel::TapUpdate(Engine::Vector2 position) { _pointerPositionX = position.x; }

void SunDescriptionPanel::TapEnd(Engine::Vector2 position) {
    if (!_buttonDown) return;
    _buttonDown = false;
    const float moved = position.x - _buttonDownXPosition;
    // Under 10 units of travel counts as a tap: the same page slides back silently. Beyond that,
    // direction decides: -40 (leftwards) goes to the next page, +40 to the previous one.
    if (std::fabs(moved) < 10.0f) {
        SetSelectedPage(false, true);
        return;
    }
    _currentPageIndex += moved > 0.0f ? -1 : 1;
    SetSelectedPage(true, true);
}

void SunDescriptionPanel::OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2) {
    if (button != XPlatButton::Rotate && button != XPlatButton::Pan) return;
    if (direction.magnitude() <= 0.5f) return;
    const float now = Engine::Time::time();
    // A held stick turns at most one page per 0.2 s, the length of the slide. The initial -1000
    // lets the first push through.
    if (now - _lastPageSelect < 0.2f) return;
    _lastPageSelect = now;
    _currentPageIndex += direction.x >= 0.0f ? 1 : -1;
    SetSelectedPage(true, true);
}

void SunDescriptionPanel::OnControllerButton(XPlatButton, bool) {}

// Covers a panel destroyed without Hide, which would otherwise stay attached as a receiver.
void SunDescriptionPanel::OnDestroy() {
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    Heddlow::InputHandler::RemoveTapReceiver(this);
}

}  // namespace Zephyn::UI
