#include "jam/states/StateJamModeComplete.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateJamModeComplete::OnExitState() {}

void StateJamModeComplete::OnEnterState() {}

void StateJamModeComplete::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateJamModeComplete)
