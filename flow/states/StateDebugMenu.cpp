#include "flow/states/StateDebugMenu.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateDebugMenu::OnExitState() {}

void StateDebugMenu::OnEnterState() {}

void StateDebugMenu::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateDebugMenu)
