/*
 * Shows and hides the logo panel by switching its whole object, without touching the video
 * renderer.
 */
#include "ui/UILogoSequence.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UILogoSequence)

void UILogoSequence::Show() { gameObject()->SetActive(true); }

void UILogoSequence::Hide() { gameObject()->SetActive(false); }

}  // namespace Zephyn::UI
