#pragma once
// A planet's title sprite in the world. It hangs beneath the sun system (so it does not spin with
// its planet) and follows the planet's position late in each frame; it appears 0.2 s after Show
// and shrinks away over 0.35 s on Hide.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class PlanetStyleObject;

class PlanetHeaderLogo : public Engine::Behaviour {
    ZE_OBJECT(PlanetHeaderLogo, "Zephyn.PlanetHeaderLogo", Engine::Behaviour)

public:
    // Authored: what the logo follows; can be null (the logo then stays where it is).
    Engine::Ref<Engine::Transform> planetTransform;
    // Authored; every operation skips the renderer when it is null.
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("planetTransform", planetTransform);
        v("spriteRenderer", spriteRenderer);
    }

    // The shader property id of "_BaseColor".
    static int BaseColor();

    // Once, by the planet's set-up: the logo moves beneath parentSystem, keeping its world place.
    void Init(Engine::GameObject* parentSystem);
    // The style's title sprite, tinted with its header colour; nothing without a style or sprite.
    void SetHeaderImage(const PlanetStyleObject* style);
    // Shows the logo 0.2 s from now; nothing while already shown.
    void Show();
    // Cancels a pending show and shrinks the logo away over 0.35 s.
    void Hide();

    bool IsActivated() const { return _activated; }
    bool IsHidden() const { return _isHidden; }
    // The sprite's scale as found when the logo started.
    const Engine::Vector3& SpriteScale() const { return _spriteScale; }

    void Start() override;
    void LateUpdate() override;

private:
    Heddlow::Utilities::Ticker::Tracker& ShowTracker();

    Engine::Quaternion _initialRotation = Engine::Quaternion::identity;
    bool _activated = false;
    bool _isHidden = false;
    Engine::MaterialPropertyBlock _logoPropertyBlock;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _showTracker;
    Engine::Vector3 _spriteScale = Engine::Vector3::zero;
};

}  // namespace Zephyn
