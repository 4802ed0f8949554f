/*
 * Passes taps and sweeps on one string to the owning interface and draws the string's swing. Init
 * places the string, binds its surface and works out the fixed heights of the line's points. A
 * pluck comes in through Ping, which only sets a timer; Update runs that timer down every frame
 * and derives the swing, the shape and the colour from it.
 */
#include "jam/interfaces/JamModeInputString.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/math/Color.h"
#include "flow/GameHandler.h"
#include "jam/interfaces/InputButtonRow.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "ui/ZephynUIButton.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputString)

void JamModeInputString::Init(JamModeInputInterfaceBase* owner, Vector2 buttonPosition, Vector2 buttonSize, int buttonIndex) {
    if (Engine::RectTransform* rect = RectTransform()) {
        rect->SetAnchoredPosition(buttonPosition);
        rect->SetSizeDelta(buttonSize);
    }
    _jamModeInputInterface = owner;
    _buttonIndex = buttonIndex;
    if (UI::ZephynUIButton* surface = button.get(); surface && surface != _boundSurface.get()) {
        _boundSurface = surface;
        // The actions hold a Ref and look it up on each call, so an event that comes when the
        // string is gone does nothing.
        Ref<JamModeInputString> self(this);
        InputButtonRow::AddAction(surface->onTapDown, [self] { if (JamModeInputString* s = self.get()) s->OnTapDown(); });
        InputButtonRow::AddAction(surface->onTapUp, [self] { if (JamModeInputString* s = self.get()) s->OnTapUp(); });
        InputButtonRow::AddAction(surface->onPointerOver, [self] { if (JamModeInputString* s = self.get()) s->OnPointerDragOver(); });
        InputButtonRow::AddAction(surface->onPointerOut, [self] { if (JamModeInputString* s = self.get()) s->OnPointerOut(); });
    }
    // From 30 units above the bottom to 30 below the top.
    for (int k = 0; k < kPoints; ++k)
        _linePositionHeights[size_t(k)] = (buttonSize.y - 60.0f) * float(k) / float(kPoints - 1) + 30.0f;
    // Must match the length of linePositions, which Update hands over whole.
    if (LineRenderer* line = lineRenderer.get()) line->SetPositionCount(kPoints);
    // Out of phase with the other strings.
    _sineTimer = float(Random::Range(0, 100));
}

// Set and not added to, so quick plucks restart the swing instead of making it longer.
void JamModeInputString::Ping() { _wobbleTimer = wobbleDuration; }

// The tutorial message is the owner's to check.
void JamModeInputString::OnTapDown() {
    _isPressed = true;
    if (JamModeInputInterfaceBase* owner = _jamModeInputInterface.get()) owner->OnTapDown(_buttonIndex);
}

void JamModeInputString::OnPointerDragOver() {
    _isPressed = true;
    if (JamModeInputInterfaceBase* owner = _jamModeInputInterface.get()) owner->OnTapDown(_buttonIndex);
}

void JamModeInputString::OnTapUp() {
    // The owner hears of the release while IsPressed is still true.
    if (JamModeInputInterfaceBase* owner = _jamModeInputInterface.get()) owner->OnTapUp(_buttonIndex);
    _isPressed = false;
}

// Leaving the string only drops the pressed state; the owner is told of a release by OnTapUp
// alone.
void JamModeInputString::OnPointerOut() { _isPressed = false; }

void JamModeInputString::Update() {
    const float dt = Time::deltaTime();
    _wobbleTimer -= dt;
    // Full swing until the last second, then a straight fade: 3.2 s left gives 1, 0.4 s gives 0.4,
    // and the negative values of a string at rest give 0.
    _wobbleAmount = std::clamp(_wobbleTimer, 0.0f, 1.0f);
    _sineTimer += dt;
    const float swing = _wobbleAmount * wobbleScale * std::sin(_sineTimer * wobbleSpeed);
    for (int k = 0; k < kPoints; ++k) {
        // Near zero at both ends, largest along the middle.
        const float r = float(k % 101);
        // The factor is 0 at k = 0 and about 0.04 at k = 99. It peaks at 1 near k = 39 and k = 61
        // and dips slightly to 0.91 at k = 50.
        const float x = std::sin(2.0f * (50.0f - std::fabs(r - 50.0f)) / 50.0f) * swing;
        linePositions[size_t(k)] = Vector3(x, _linePositionHeights[size_t(k)], 0.0f);
    }
    LineRenderer* line = lineRenderer.get();
    // The points are worked out before this check, so LinePositions stays current even without a
    // drawn line.
    if (!line) return;
    Color glow = Color::white;
    const GameHandler* root = GameHandler::UnsafeInstance();
    if (const Planet* planet = root ? root->CurrentPlanet() : nullptr)
        if (const PlanetStyleObject* style = planet->PlanetStyleObject()) glow = style->planetCoreUnlockedColor;
    // Follows the same fade as the swing; without a planet or its style, glow is white and the
    // line stays white.
    const Color colour = Color::Lerp(Color::white, glow, _wobbleAmount);
    line->startColor = colour;
    line->endColor = colour;
    line->SetPositions(linePositions);
}

}  // namespace Zephyn::JamMode
