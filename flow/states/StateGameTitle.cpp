#include "flow/states/StateGameTitle.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateGameTitle::OnExitState() {}

void StateGameTitle::OnEnterState() {}

void StateGameTitle::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateGameTitle)
