#include "flow/states/StateIntroComplete.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateIntroComplete::OnExitState() {}

void StateIntroComplete::OnEnterState() {}

void StateIntroComplete::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateIntroComplete)
