/*
 * Shows and hides a title sprite through delayed and tweened steps on one shared tracker, so that
 * starting either cancels the other. Start has to run before Show or Hide, because it records the
 * scale both work from and the rotation LateUpdate holds.
 */
#include "world/PlanetHeaderLogo.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/math/Mathf.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetHeaderLogo)

using Heddlow::Utilities::Ticker;

int PlanetHeaderLogo::BaseColor() {
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}

Ticker::Tracker& PlanetHeaderLogo::ShowTracker() {
    if (!_showTracker) _showTracker.emplace("PlanetHeaderLogo");
    return *_showTracker;
}

void PlanetHeaderLogo::Start() {
    Engine::Debug::Log("start");
    if (Engine::SpriteRenderer* sprite = spriteRenderer.get()) {
        _spriteScale = sprite->transform()->localScale();
        // Off until the delayed step of a Show switches it on.
        sprite->SetEnabled(false);
    }
    _initialRotation = transform()->rotation();
    _logoPropertyBlock = Engine::MaterialPropertyBlock();
}

void PlanetHeaderLogo::Init(Engine::GameObject* parentSystem) {
    ShowTracker();
    if (parentSystem) transform()->SetParent(parentSystem->transform(), true);
    _logoPropertyBlock = Engine::MaterialPropertyBlock();
}

void PlanetHeaderLogo::SetHeaderImage(const PlanetStyleObject* style) {
    if (!style || !style->planetHeader) return;
    Engine::SpriteRenderer* sprite = spriteRenderer.get();
    if (!sprite) return;
    sprite->sprite = style->planetHeader;
    _logoPropertyBlock.SetColor(BaseColor(), style->headerColor);
    sprite->SetPropertyBlock(_logoPropertyBlock);
}

void PlanetHeaderLogo::Show() {
    if (_activated) return;
    _activated = true;
    // Cleared at once, not after the delay, so LateUpdate has already moved the logo to its planet
    // when the sprite comes on.
    _isHidden = false;
    if (Engine::SpriteRenderer* sprite = spriteRenderer.get()) sprite->transform()->SetLocalScale(_spriteScale);
    // Stopping here also ends a shrink still running from a Hide; its last step may write a small
    // scale, so the switch-on puts the sprite's own scale back.
    ShowTracker().Stop(false);
    Engine::Ref<PlanetHeaderLogo> self(this);
    ShowTracker().DelayedAction(0.2f, [self] {
        PlanetHeaderLogo* logo = self.get();
        if (!logo) return;
        if (Engine::SpriteRenderer* sprite = logo->spriteRenderer.get()) {
            sprite->transform()->SetLocalScale(logo->_spriteScale);
            sprite->SetEnabled(true);
        }
    });
}

void PlanetHeaderLogo::Hide() {
    // Stopped first, or the delayed step of a recent Show could switch the sprite on during or
    // after the shrink.
    ShowTracker().Stop(false);
    _activated = false;
    _isHidden = true;
    Engine::Ref<PlanetHeaderLogo> self(this);
    ShowTracker().Tween(
        0.35f,
        [self](float t) {
            PlanetHeaderLogo* logo = self.get();
            if (!logo) return;
            if (Engine::SpriteRenderer* sprite = logo->spriteRenderer.get())
                sprite->transform()->SetLocalScale(Engine::Vector3::Lerp(logo->_spriteScale, Engine::Vector3::zero, t));
        },
        [self] {
            PlanetHeaderLogo* logo = self.get();
            if (!logo) return;
            // Switched off only once the shrink has reached zero; at t = 0.5 the sprite is still
            // drawn at half its scale.
            if (Engine::SpriteRenderer* sprite = logo->spriteRenderer.get()) sprite->SetEnabled(false);
        });
}

void PlanetHeaderLogo::LateUpdate() {
    // From Hide on the logo stops following, so it shrinks on the spot. Before the first Show the
    // flag is false and the logo follows unseen.
    if (_isHidden) return;
    if (const Engine::Transform* target = planetTransform.get()) transform()->SetPosition(target->position());
    // Written in world terms each frame, so a turning parent can't tilt the logo.
    transform()->SetRotation(_initialRotation);
}

}  // namespace Zephyn
