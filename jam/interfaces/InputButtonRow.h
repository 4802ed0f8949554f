#pragma once
// What the interfaces with a row of touch buttons share: clearing an earlier jam's buttons,
// making one from the template, and pinging, showing and hiding the row.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace Engine {
class Transform;
}

namespace Zephyn::JamMode {

class JamModeInputButton;
class JamModeInputInterfaceBase;

namespace InputButtonRow {

using Buttons = std::vector<Engine::Ref<JamModeInputButton>>;

// Destroys every touch button under parent.
void Clear(Engine::Transform* parent);
// A button from the template under parent, set up; null without a template.
JamModeInputButton* Make(JamModeInputButton* buttonTemplate, Engine::Transform* parent, JamModeInputInterfaceBase* owner,
                         Engine::Vector2 position, Engine::Vector2 size, int scaleIndex, int buttonIndex);
void Ping(const Buttons& buttons, int index);
// Button i slides in after first + stagger * i seconds.
void Show(const Buttons& buttons, float first, float stagger);
// Button i slides out after 0.01 * i seconds.
void Hide(const Buttons& buttons);
// Adds to a surface's action: what it held before still runs first.
void AddAction(std::function<void()>& action, std::function<void()> added);

}  // namespace InputButtonRow
}  // namespace Zephyn::JamMode
