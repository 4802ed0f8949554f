#pragma once
// Where a pointer must go to hit something: a UI element by the same hit test the game's buttons
// use, a world object where the game camera draws it. Shared by the drivers that point (touch,
// mouse), so they aim alike.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/platform/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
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

// Whether target (or a child of it) is the topmost UI element at a screen point: the one a player
// sees and means to press there.
inline bool TopmostAt(Engine::Vector2 point, Engine::GameObject* target) {
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) return false;
    const std::vector<Engine::RaycastResult> hits = events->RaycastAll(point);
    if (hits.empty()) return false;
    for (Engine::Transform* t = hits.front().gameObject.get() ? hits.front().gameObject->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

// A screen point the UI hit test answers with target, where nothing else lies on top of it: the
// rectangle's centre when that serves, otherwise the point of a coarse scan nearest to it (one
// where it is merely hit when it is nowhere on top). Empty when nothing on screen hits it.
inline std::optional<Engine::Vector2> UiPoint(Engine::GameObject* target) {
    if (!target) return std::nullopt;
    // The scan covers the element's own rectangle when it has one, else the whole screen.
    float left = 0.0f, bottom = 0.0f, right = float(Engine::Screen::width()), top = float(Engine::Screen::height());
    Engine::Vector2 centre((left + right) * 0.5f, (bottom + top) * 0.5f);
    if (auto* rect = target->GetComponent<Engine::RectTransform>()) {
        std::array<Engine::Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        left = std::max(left, std::min(corners[0].x, corners[2].x));
        right = std::min(right, std::max(corners[0].x, corners[2].x));
        bottom = std::max(bottom, std::min(corners[0].y, corners[2].y));
        top = std::min(top, std::max(corners[0].y, corners[2].y));
        centre = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    if (Heddlow::InputHandler::HitCheck(centre, target, false) && TopmostAt(centre, target)) return centre;
    std::optional<Engine::Vector2> best, bestHidden;
    float bestDistance = 0.0f, bestHiddenDistance = 0.0f;
    const auto scan = [&](float x0, float y0, float x1, float y1, float step) {
        for (float y = y0 + step * 0.5f; y < y1; y += step)
            for (float x = x0 + step * 0.5f; x < x1; x += step) {
                const Engine::Vector2 p(x, y);
                if (!Heddlow::InputHandler::HitCheck(p, target, false)) continue;
                const float d = Engine::Vector2::Distance(p, centre);
                auto& slot = TopmostAt(p, target) ? best : bestHidden;
                float& distance = &slot == &best ? bestDistance : bestHiddenDistance;
                if (!slot || d < distance) {
                    slot = p;
                    distance = d;
                }
            }
    };
    scan(left, bottom, right, top, std::max(4.0f, std::max(right - left, top - bottom) / 24.0f));
    // A canvas drawn through a camera places its rectangles apart from screen pixels.
    if (!best && !bestHidden) scan(0.0f, 0.0f, float(Engine::Screen::width()), float(Engine::Screen::height()), 24.0f);
    return best ? best : bestHidden;
}

}  // namespace Playthrough
