#pragma once
// Where a pointer must go to hit something: a UI element by the same hit test the game's buttons
// use, a world object where the game camera draws it. Shared by the drivers that point (touch,
// mouse), so they aim alike.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "foundation/input/InputHandler.h"
#include "world/CameraController.h"

namespace Playthrough {

inline Engine::Camera* GameCamera() {
    auto* controller = Zephyn::CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

// A world position where the game camera draws it, in screen pixels.
inline Engine::Vector2 WorldOnScreen(const Engine::Vector3& world) {
    Engine::Camera* camera = GameCamera();
    if (!camera) return {};
    const Engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// A screen point the UI hit test answers with target; the rectangle's centre when that hits,
// otherwise the hitting point of a coarse scan nearest to it. Empty when nothing on screen hits.
inline std::optional<Engine::Vector2> UiPoint(Engine::GameObject* target) {
    if (!target) return std::nullopt;
    Engine::Vector2 centre(float(Engine::Screen::width()) * 0.5f, float(Engine::Screen::height()) * 0.5f);
    if (auto* rect = target->GetComponent<Engine::RectTransform>()) {
        std::array<Engine::Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        centre = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    if (Heddlow::InputHandler::HitCheck(centre, target, false)) return centre;
    std::optional<Engine::Vector2> best;
    float bestDistance = 0.0f;
    const float step = 12.0f;
    for (float y = step * 0.5f; y < float(Engine::Screen::height()); y += step)
        for (float x = step * 0.5f; x < float(Engine::Screen::width()); x += step) {
            const Engine::Vector2 p(x, y);
            if (!Heddlow::InputHandler::HitCheck(p, target, false)) continue;
            const float d = Engine::Vector2::Distance(p, centre);
            if (!best || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
    return best;
}

}  // namespace Playthrough
