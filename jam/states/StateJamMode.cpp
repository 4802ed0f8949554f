#include "jam/states/StateJamMode.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateJamMode::OnExitState() {}

void StateJamMode::OnEnterState() {}

void StateJamMode::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateJamMode)
