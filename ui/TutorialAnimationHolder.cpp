/*
 * Swaps the tutorial box between a copied animation and its static pictures. ShowAnimation removes
 * the old copy first, so at most one is held.
 */
#include "ui/TutorialAnimationHolder.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

ZE_REGISTER(TutorialAnimationHolder)

void TutorialAnimationHolder::ShowAnimation(Engine::GameObject* animationTemplate) {
    if (Engine::GameObject* current = _currentAnimation.get()) Destroy(current);
    _currentAnimation.Reset();
    // Done before the null check below, because a null template is the very case that must turn
    // the pictures back on.
    for (const auto& ref : noAnimGraphics)
        if (Engine::Image* image = ref.get()) image->SetEnabled(animationTemplate == nullptr);
    if (!animationTemplate) return;
    Engine::GameObject* copy = Engine::Instantiate(animationTemplate, transform());
    // The reference was reset above, so a failed copy leaves CurrentAnimation null.
    if (!copy) return;
    _currentAnimation = copy;
    // In front of the box's own pictures.
    copy->transform()->SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 200.0f));
    if (auto* rect = copy->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(Engine::Vector2(0.0f, 0.0f));
}
