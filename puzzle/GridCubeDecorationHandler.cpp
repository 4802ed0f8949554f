/*
 * Shows and hides a cell's decoration objects by switching their active state, and keeps the side
 * walls in step with the side decoration. A style change hides the objects of all records, then
 * the top and side setters show what decorationAmount and sideDecorationState ask for in the
 * chosen record. Two of the Editor methods store a new value first and re-apply it for the Ethio
 * style. The wall to hide follows from the side decoration's yaw.
 */
#include "puzzle/GridCubeDecorationHandler.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GridCubeDecorationHandler)

namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool state) {
    if (Engine::GameObject* o = object.get()) o->SetActive(state);
}

// The turn about the vertical axis in whole degrees, halves to even: 359.6 gives 360.
int YawDegrees(const Engine::GameObject* object) {
    return object ? Engine::Mathf::RoundToInt(object->transform()->localEulerAngles().y) : 0;
}
}  // namespace

const GridCubeDecorationHandler::Decoration& GridCubeDecorationHandler::GetDecorationFromStyle(DecorationStyle style) const {
    // Both setters come through here, so with no records a style change throws instead of calling
    // front() on an empty vector.
    if (decorations.empty()) throw Engine::ArgumentOutOfRangeException("decorations");
    for (const Decoration& d : decorations)
        if (d.decorationStyle == style) return d;
    return decorations.front();
}

void GridCubeDecorationHandler::RuntimeSetDecorationStyle(DecorationStyle decorationStyle) {
    // The current style is not stored, so the objects of every record are hidden, not just those
    // of the style being left.
    for (const Decoration& d : decorations) {
        SetShown(d.topDecoration1, false);
        SetShown(d.topDecoration2, false);
        SetShown(d.sideDecoration, false);
    }
    SetTopDecorationAmount(decorationStyle);
    SetSideDecoration(decorationStyle);
}

void GridCubeDecorationHandler::SetTopDecorationAmount(DecorationStyle decorationStyle) {
    const Decoration& r = GetDecorationFromStyle(decorationStyle);
    switch (decorationAmount) {
        case 0:
            SetShown(r.topDecoration1, false);
            SetShown(r.topDecoration2, false);
            return;
        case 1:
            SetShown(r.topDecoration1, true);
            SetShown(r.topDecoration2, false);
            return;
        case 2:
            // The requested style decides here, even when the fallback record is in use: Ethio and
            // Electro show topDecoration2 alone, the others show both.
            SetShown(r.topDecoration1, decorationStyle != DecorationStyle::Ethio && decorationStyle != DecorationStyle::Electro);
            SetShown(r.topDecoration2, true);
            return;
        default: return;
    }
}

void GridCubeDecorationHandler::ShowAllSides() {
    for (const auto& side : cubeSides) SetShown(side, true);
}

void GridCubeDecorationHandler::SetSideDecoration(DecorationStyle decorationStyle) {
    const Decoration& r = GetDecorationFromStyle(decorationStyle);
    SetShown(r.sideDecoration, sideDecorationState);
    // Brings back the wall hidden for an earlier style or angle. It must run before the next step,
    // which it would otherwise undo.
    ShowAllSides();
    // With a yaw of 90 and sideDecorationState true, cubeSides[2] is hidden.
    if (Engine::GameObject* wall = GetSideWallFromRotation(YawDegrees(r.sideDecoration.get())))
        wall->SetActive(!sideDecorationState);
}

Engine::GameObject* GridCubeDecorationHandler::GetSideWallFromRotation(int rotation) const {
    const size_t index = rotation == 0 ? 3 : rotation == 90 ? 2 : rotation == 180 ? 1 : 0;
    return index < cubeSides.size() ? cubeSides[index].get() : nullptr;
}

void GridCubeDecorationHandler::EditorSetTeleport(bool state) { SetShown(teleportGraphic, state); }

void GridCubeDecorationHandler::EditorSetSideDecoration(bool state) {
    sideDecorationState = state;
    SetSideDecoration(DecorationStyle::Ethio);
}

void GridCubeDecorationHandler::EditorSetTopDecorationAmount(int amount) {
    decorationAmount = amount;
    SetTopDecorationAmount(DecorationStyle::Ethio);
}

void GridCubeDecorationHandler::EditorRotateSideDecoration() {
    int angle = 0;
    for (const Decoration& d : decorations) {
        Engine::GameObject* side = d.sideDecoration.get();
        if (!side) continue;
        side->transform()->Rotate(Engine::Vector3(0.0f, 45.0f, 0.0f));
        // The last side decoration present decides the wall. Turning from 45 to 90 moves the gap
        // from index 0 to index 2.
        angle = YawDegrees(side);
    }
    ShowAllSides();
    if (Engine::GameObject* wall = GetSideWallFromRotation(angle)) wall->SetActive(false);
}

}  // namespace Zephyn
